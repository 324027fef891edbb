// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

class QCoreApplication;
class QTranslator;

// Installs Qt's own texts (standard buttons, the menus of text fields, file
// dialogs) in Spanish from Qt's translations folder when `locale` is Spanish.
// Returns the installed translator, owned by `application` (deleting it takes it
// out again); nullptr for another language or when Qt's Spanish catalogue is
// not installed, which leaves Qt's English texts.
QTranslator* InstallQtTranslations(QCoreApplication& application, const QLocale& locale);
