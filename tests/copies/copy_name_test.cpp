// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "copies/copy_name.h"

namespace {

TEST(CopyNameTest, NameCarriesDateAndTimeAndReadsBack) {
  const CopyStamp stamp{2024, 3, 5, 9, 7, 2};
  EXPECT_EQ(CopyFileName("Dunro", stamp), "Dunro_2024-03-05_09-07-02.db");
  EXPECT_EQ(ParseCopyFileName("Dunro", "Dunro_2024-03-05_09-07-02.db"), stamp);
  EXPECT_EQ(stamp.Text(), "05/03/2024 09:07:02");
}

TEST(CopyNameTest, OnlyCopiesOfTheSameFileAreTakenForCopies) {
  struct Case {
    const char* name;
    bool isCopy;
  };
  const Case cases[] = {
      {"Dunro_2023-12-31_23-59-59.db", true},
      {"Dunro_2024-02-29_00-00-00.db", true},
      {"Casa_2024-03-05_09-07-02.db", false},       // another data file's copy
      {"Dunro_Casa_2024-03-05_09-07-02.db", false},  // of "Dunro_Casa"
      {"Dunro_2024-03-05_09-07-02.db.part", false},
      {".Dunro_2024-03-05_09-07-02.db.part", false},
      {"Dunro_2024-03-05_09-07-02.sqlite", false},
      {"Dunro_2024-3-5_9-7-2.db", false},
      {"Dunro_2024-13-05_09-07-02.db", false},
      {"Dunro_2024-02-30_09-07-02.db", false},
      {"Dunro_2024-03-05_24-00-00.db", false},
      {"Dunro_2024-03-05 09-07-02.db", false},
      {"Dunro_2O24-03-05_09-07-02.db", false},
      {"Dunro.db", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseCopyFileName("Dunro", c.name).has_value(), c.isCopy);
  }
}

TEST(CopyNameTest, StemIsTheFileNameWithoutItsExtension) {
  EXPECT_EQ(DataFileStem("/home/ana/Dunro.db"), "Dunro");
  EXPECT_EQ(DataFileStem("/home/ana/casa.2024.db"), "casa.2024");
  EXPECT_EQ(DataFileStem("/home/ana/libro"), "libro");
  EXPECT_EQ(DataFileStem("/home/ana/.db"), ".db");
}

}  // namespace
