// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string_view>

#include "copies/copy_name.h"

namespace {

// Pins the names of copies and the parsers that read them back. A new name is the whole file name,
// a hyphen, the stamp and ".db"; ParseCopyFileName takes the file name too, so it can refuse
// another file's copies. ParseOldCopyFileName does the same for the older form, built on the stem
// and an underscore, and IsAnyCopyFileName accepts both forms without being told the file.
TEST(CopyNameTest, NameCarriesTheWholeFileNameDateAndTimeAndReadsBack) {
  // Single digits show the zero padding, and as no two fields are equal, a swapped pair would show
  // too.
  const CopyStamp stamp{2024, 3, 5, 9, 7, 2};
  EXPECT_EQ(CopyFileName("Dunro.db", stamp), "Dunro.db-2024-03-05_09-07-02.db");
  EXPECT_EQ(ParseCopyFileName("Dunro.db", "Dunro.db-2024-03-05_09-07-02.db"), stamp);
  EXPECT_EQ(CopyFileName("Dunro", stamp), "Dunro-2024-03-05_09-07-02.db");
  EXPECT_EQ(stamp.Text(), "05/03/2024 09:07:02");
}

TEST(CopyNameTest, OnlyCopiesOfTheSameFileWithARealDateAreTakenForCopies) {
  struct Case {
    const char* name;
    bool isCopy;
  };
  // Leap years follow the Gregorian rule: 2000 divides by 400 and has a 29 February, 1900 does
  // not.
  const Case cases[] = {
      {"Dunro.db-2023-12-31_23-59-59.db", true},
      {"Dunro.db-2024-02-29_00-00-00.db", true},
      {"Dunro.db-2000-02-29_00-00-00.db", true},
      {"Dunro.db-2021-02-29_00-00-00.db", false},  // no such day
      {"Dunro.db-1900-02-29_00-00-00.db", false},
      {"Dunro.db-2024-04-31_00-00-00.db", false},
      {"Dunro-2024-03-05_09-07-02.db", false},      // of "Dunro"
      {"Dunro_2024-03-05_09-07-02.db", false},      // the old form
      {"Casa.db-2024-03-05_09-07-02.db", false},    // another data file's copy
      {"Dunro.db-Casa-2024-03-05_09-07-02.db", false},
      {"Dunro.db-2024-03-05_09-07-02.db.part", false},
      {".Dunro.db-2024-03-05_09-07-02.db.part", false},
      {"Dunro.db-2024-03-05_09-07-02.sqlite", false},
      {"Dunro.db-2024-3-5_9-7-2.db", false},
      {"Dunro.db-2024-13-05_09-07-02.db", false},
      {"Dunro.db-2024-03-05_24-00-00.db", false},
      {"Dunro.db-2024-03-05 09-07-02.db", false},
      {"Dunro.db-2O24-03-05_09-07-02.db", false},
      {"Dunro.db", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseCopyFileName("Dunro.db", c.name).has_value(), c.isCopy);
  }
}

// Copies made before were named after the file name without ".db".
TEST(CopyNameTest, TheOldNamesStillReadBack) {
  // The parentheses round CopyStamp keep the macro from splitting its arguments at the commas
  // inside the braces.
  EXPECT_EQ(ParseOldCopyFileName("Dunro", "Dunro_2024-03-05_09-07-02.db"), (CopyStamp{2024, 3, 5, 9, 7, 2}));
  EXPECT_FALSE(ParseOldCopyFileName("Dunro", "Dunro_2021-02-29_09-07-02.db"));
  EXPECT_FALSE(ParseOldCopyFileName("Dunro", "Dunro-2024-03-05_09-07-02.db"));
  EXPECT_FALSE(ParseOldCopyFileName("Dunro", "Dunro_Casa_2024-03-05_09-07-02.db"));
}

// A data file opened from "copias" is known as a copy by its name alone.
TEST(CopyNameTest, AnyCopysNameIsKnownWhateverItsFile) {
  for (const char* name : {"Dunro.db-2024-03-05_09-07-02.db", "Casa-2024-03-05_09-07-02.db",
                           "Dunro_2024-03-05_09-07-02.db"})
    EXPECT_TRUE(IsAnyCopyFileName(name)) << name;
  // The second name has a valid stamp but no file name before it, so it is no copy.
  for (const char* name : {"Dunro.db", "-2024-03-05_09-07-02.db", "Dunro.db-2021-02-29_09-07-02.db",
                           ".Dunro.db-2024-03-05_09-07-02.db.part"})
    EXPECT_FALSE(IsAnyCopyFileName(name)) << name;
}

TEST(CopyNameTest, StemIsTheFileNameWithoutItsExtension) {
  EXPECT_EQ(DataFileStem("/home/ana/Dunro.db"), "Dunro");
  EXPECT_EQ(DataFileStem("/home/ana/casa.2024.db"), "casa.2024");
  EXPECT_EQ(DataFileStem("/home/ana/libro"), "libro");
  // A leading dot starts a hidden name, not an extension, so the stem does not come out empty.
  EXPECT_EQ(DataFileStem("/home/ana/.db"), ".db");
}

}  // namespace
