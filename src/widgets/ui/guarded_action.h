// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <utility>

#include "data/cppsqlite3_exception.h"
#include "data/error_text.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"

class QWidget;

// Runs one user action. A database error, or any other failure, stops the
// action, is shown in Spanish with its technical text below, and the program
// goes on. Returns true when the action ran to its end.
template <typename Action>
bool GuardedAction(QWidget* parent, Action&& action) {
  try {
    std::forward<Action>(action)();
    return true;
  } catch (const CppSQLite3Exception& error) {
    Prompt().Tell(parent, FromUtf8(DatabaseErrorText(error).Full()));
    return false;
  } catch (const std::exception& error) {
    Prompt().Tell(parent, FromUtf8(UnexpectedErrorText(error).Full()));
    return false;
  }
}
