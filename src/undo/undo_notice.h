// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/file_change.h"

// A change's label as a menu item or a notice names it: without its leading
// article ("la importación de 5 movimientos" gives "importación de 5 movimientos").
std::string ChangeWords(const std::string& label);

// The line the window shows after an undo or a redo: "Deshecho: <words> en
// <place> · Ctrl+Y rehace", or "Rehecho: … · Ctrl+Z deshace"; without " en …"
// when `place` is empty. Empty for any other origin.
std::string UndoNotice(ChangeOrigin origin, const std::string& label, const std::string& place);

// The menu item for the next undo ("Deshacer <words>") or redo ("Rehacer
// <words>"); the bare verb when there is none (`label` null).
std::string UndoMenuText(ChangeOrigin origin, const std::string* label);

// The account every transaction of the change moves money from or to, in
// either image: the statement account of an import. Nothing when the change
// holds no transaction, or not exactly one account is common to all of them.
std::optional<std::int64_t> CommonAccount(const FileChange& change);
