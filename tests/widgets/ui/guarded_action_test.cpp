// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/guarded_action.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "data/cppsqlite3_exception.h"
#include "support/ui/recording_prompt.h"

namespace {

// Whatever stops an action is told and the program goes on: a database error
// in its own words, anything else as an unexpected failure with its detail.
TEST(GuardedActionTest, EveryFailureIsToldAndTheProgramGoesOn) {
  const struct {
    const char* what;
    void (*fail)();
    const char* told;
  } cases[] = {
      {"database", [] { throw CppSQLite3Exception(5, "database is locked"); }, "Otro programa está usando"},
      {"memory", [] { throw std::bad_alloc(); }, "No hay memoria suficiente"},
      {"other", [] { throw std::out_of_range("vector::at"); }, "Ha ocurrido un error inesperado"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingPrompt prompt;
    EXPECT_FALSE(GuardedAction(nullptr, c.fail));
    ASSERT_EQ(prompt.told.size(), 1);
    EXPECT_TRUE(prompt.told.front().startsWith(QString::fromUtf8(c.told))) << prompt.told.front().toStdString();
  }
  RecordingPrompt prompt;
  EXPECT_TRUE(GuardedAction(nullptr, [] {}));
  EXPECT_TRUE(prompt.told.isEmpty());
}

}  // namespace
