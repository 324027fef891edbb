// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/qt_text.h"

#include "res/string_table.h"

// Fetches a text by number and converts it from UTF-8 for Qt.
QString Tr(int stringId) { return FromUtf8(LoadString(stringId)); }
