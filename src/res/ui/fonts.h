// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The dialogs were laid out for "MS Sans Serif" 8 and the grid headers for
// "Tahoma"; neither ships with Linux, so a close sans-serif stands in.

// Returns "MS Sans Serif" 8 pt when installed, else the closest installed sans-serif.
QFont DialogFont();

// Returns bold "Tahoma" 8 pt when installed, else the closest installed sans-serif, bold.
QFont HeaderFont();

// Returns `preferred` when installed, else the first installed of `fallbacks`,
// else the platform's generic sans-serif family.
QString InstalledFamily(const QString& preferred, const QStringList& fallbacks);
