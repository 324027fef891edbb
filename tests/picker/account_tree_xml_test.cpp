// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/schema.h"
#include "picker/account_tree_xml.h"
#include "picker/xml_document.h"

namespace {

const std::string kHead = "<?xml version=\"1.0\" encoding=\"ISO-8859-7\"?>\n<root>\n";

class AccountTreeXmlTest : public ::testing::Test {
 protected:
  // A :memory: database starts empty and belongs to its connection, so no accounts carry over from
  // one test to the next.
  void SetUp() override {
    db.open(":memory:");
    db.execDML(kCreateAccounts);
  }
  // The name is bound as a parameter rather than joined into the SQL, so names with quotes reach
  // the table unchanged.
  void Add(int id, int parent, const std::string& name) {
    db.execDML("INSERT INTO ACCOUNTS (ID, ID_PARENT, NAME) VALUES (" + std::to_string(id) + ", " +
                   std::to_string(parent) + ", ?)",
               {name});
  }
  // Both ways of building must give the same text; returns it.
  std::string Build() {
    const std::string text = BuildAccountTreeXml(db);
    EXPECT_EQ(text, BuildAccountTreeXmlPerLevel(db));
    return text;
  }
  CppSQLite3DB db;
};

TEST_F(AccountTreeXmlTest, TheFourAccountExampleGivesExactlyItsText) {
  Add(1, 0, "Caja");
  Add(2, 0, "Banco");
  Add(3, 1, "Efectivo");
  Add(4, 3, "Bolsillo");
  // After the last account comes one more </folder> than was opened, and then </root>. This is
  // part of the expected text, and the round-trip test shows that the reader accepts it.
  EXPECT_EQ(Build(),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-7\"?>\n"
            "<root>\n"
            "<folder name=\"Caja\">\n"
            "<folder name=\"Efectivo\">\n"
            "<item name=\"Bolsillo\">\n"
            "</item>\n"
            "</folder>\n"
            "</folder>\n"
            "<item name=\"Banco\">\n"
            "</item>\n"
            "</folder>\n"
            "</root>");
}

TEST_F(AccountTreeXmlTest, EmptyTableClosesWithAnItemEndTag) {
  const std::string text = Build();
  // With no accounts the additional end tag is </item> instead of </folder>.
  EXPECT_EQ(text, kHead + "</item>\n</root>");
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.find("?>\n"), 41u);  // the declaration line is 44 characters
}

TEST_F(AccountTreeXmlTest, OneLeafAccountIsAnItemFollowedByTheExtraFolderEndTag) {
  Add(1, 0, "Caja");
  EXPECT_EQ(Build(), kHead + "<item name=\"Caja\">\n</item>\n</folder>\n</root>");
}

TEST_F(AccountTreeXmlTest, AccountsComeInIdOrderAtEveryLevelEachWithItsBranch) {
  Add(9, 0, "Nueve");
  Add(5, 0, "Cinco");
  Add(2, 0, "Dos");
  Add(7, 5, "Siete");
  Add(6, 5, "Seis");
  // The rows were added as 9, 5, 2, 7, 6, so the order comes from the ID and not from insertion.
  // The branch of 5 is finished before 9 begins.
  EXPECT_EQ(Build(), kHead +
                         "<item name=\"Dos\">\n</item>\n"
                         "<folder name=\"Cinco\">\n"
                         "<item name=\"Seis\">\n</item>\n"
                         "<item name=\"Siete\">\n</item>\n"
                         "</folder>\n"
                         "<item name=\"Nueve\">\n</item>\n"
                         "</folder>\n</root>");
}

TEST_F(AccountTreeXmlTest, NullNameOrphansAndNonIntegerParentsFollowTheStatement) {
  db.execDML("INSERT INTO ACCOUNTS (ID, ID_PARENT, NAME) VALUES (1, 0, NULL)");
  db.execDML("INSERT INTO ACCOUNTS (ID, ID_PARENT, NAME) VALUES (2, NULL, 'sin padre')");
  db.execDML("INSERT INTO ACCOUNTS (ID, ID_PARENT, NAME) VALUES (3, 77, 'huerfana')");
  db.execDML("INSERT INTO ACCOUNTS (ID, ID_PARENT, NAME) VALUES (4, 'abc', 'texto')");
  db.execDML("INSERT INTO ACCOUNTS (ID, ID_PARENT, NAME) VALUES (5, 0.5, 'fraccion')");
  db.execDML("INSERT INTO ACCOUNTS (ID, ID_PARENT, NAME) VALUES (6, '1', 'hija')");
  // Only parents that equal an existing ID link up: the text '1' counts as 1, but 'abc' and 0.5
  // are not taken as 0, so those accounts do not reach the top level. NULL and unknown parents are
  // left out as well, and a NULL name is written as an empty one.
  EXPECT_EQ(Build(), kHead + "<folder name=\"\">\n<item name=\"hija\">\n</item>\n</folder>\n</folder>\n</root>");
}

TEST_F(AccountTreeXmlTest, AnAccountWithIdZeroDoesNotRepeatTheTopLevelForever) {
  // Account 0 is its own parent, since 0 also marks the top level. Following it would list the top
  // level inside itself without end, so it is left out and Tres remains.
  Add(0, 0, "Cero");
  Add(3, 0, "Tres");
  EXPECT_EQ(Build(), kHead + "<item name=\"Tres\">\n</item>\n</folder>\n</root>");
}

// A name like another account's placeholder must not be settled in its place.
TEST_F(AccountTreeXmlTest, NamesAreWrittenAsStoredButForTheFourEscapedCharacters) {
  struct Case {
    std::string name;
    std::string written;
  };
  // An & is escaped even where it already starts an entity: &amp; in a name becomes &amp;amp;, so
  // that reading it back gives the stored text.
  const std::vector<Case> cases = {
      {"Ahorro 10%", "Ahorro 10%"},
      {"A----1", "A----1"},
      {"----1 name=", "----1 name="},
      {"Año €", "Año €"},
      {"Tom & Jerry", "Tom &amp; Jerry"},
      {"\"x\" <y> &amp;", "&quot;x&quot; &lt;y&gt; &amp;amp;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table is emptied for each case because the IDs 1 and 2 are used again.
    db.execDML("DELETE FROM ACCOUNTS");
    Add(1, 0, c.name);
    Add(2, 1, "hija");
    EXPECT_EQ(Build(), kHead + "<folder name=\"" + c.written + "\">\n<item name=\"hija\">\n</item>\n</folder>\n"
                                   "</folder>\n</root>");
  }
}

TEST_F(AccountTreeXmlTest, AwkwardNamesRoundTripThroughTheReader) {
  const std::vector<std::string> names = {"Tom & Jerry", "\"citado\"", "a<b>c", "&lt;literal&gt;",
                                          "50% \"neto\" & <más>", "A----1", "&", ""};
  // The first name becomes the only top-level account and the others its children, with IDs rising
  // in list order. That is why child i - 1 can be compared with name i.
  for (std::size_t i = 0; i < names.size(); ++i) Add(static_cast<int>(i) + 1, i == 0 ? 0 : 1, names[i]);
  CXmlDocument document;
  ASSERT_TRUE(document.Load(Build()));
  ASSERT_EQ(document.Root().ChildCount(), 1u);
  const CXmlElement& top = document.Root().Child(0);
  EXPECT_EQ(top.GetAttribute("name"), names[0]);
  ASSERT_EQ(top.ChildCount(), names.size() - 1);
  for (std::size_t i = 1; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(top.Child(i - 1).GetAttribute("name"), names[i]);
    EXPECT_EQ(top.Child(i - 1).m_strName, "item");
  }
}

// Five levels of ten, then ten below each: the fast form against the per-level one.
TEST_F(AccountTreeXmlTest, DeepAndWideTreesGiveTheSameTextBothWays) {
  int next = 1;
  std::vector<int> level = {0};
  // Four rounds give 5, 15, 45 and 135 accounts, 200 in all. IDs rise level by level, so siblings'
  // branches are far apart in the table but must be joined in the text.
  for (int depth = 0; depth < 4; ++depth) {
    std::vector<int> below;
    for (const int parent : level)
      for (int k = 0; k < (depth == 0 ? 5 : 3); ++k) {
        Add(next, parent, "c" + std::to_string(next));
        below.push_back(next++);
      }
    level = below;
  }
  const std::string text = Build();
  EXPECT_EQ(text.substr(0, kHead.size()), kHead);
  // 17 is the length of the closing text: 9 for </folder>, 1 for the line break and 7 for </root>.
  EXPECT_EQ(text.substr(text.size() - 17), "</folder>\n</root>");
}

}  // namespace
