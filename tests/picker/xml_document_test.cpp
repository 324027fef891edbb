// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "picker/xml_document.h"

namespace {

// The tree in a compact form: name[attributes](value){children...}, so one
// expected string pins names, attributes, values and nesting at once.
std::string Shape(const CXmlElement& element) {
  // Calls itself once per level, so it suits the small trees of the cases; the deep nesting test
  // walks down with a loop instead.
  std::string text = element.m_strName;
  if (!element.m_strAttributes.empty()) text += "[" + element.m_strAttributes + "]";
  if (!element.m_strValue.empty()) text += "(" + element.m_strValue + ")";
  // Braces are written just for elements with children, so "a{}" does not mean an empty a: it
  // means a with one child that has no name, attributes or value.
  if (element.ChildCount() > 0) {
    text += "{";
    for (std::size_t i = 0; i < element.ChildCount(); ++i) {
      if (i > 0) text += ",";
      text += Shape(element.Child(i));
    }
    text += "}";
  }
  return text;
}

struct ParseCase {
  // Becomes part of the test's name, so it must be unique in its suite and consist of letters,
  // digits and underscores.
  const char* label;
  std::string text;
  std::string shape;
};

// GoogleTest finds this by the argument's type and prints the text of a failing case with it
// instead of the bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.text; }

class XmlDocumentShapeTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(XmlDocumentShapeTest, LoadBuildsThisTree) {
  CXmlDocument document;
  // Load answers true for every case here, including the empty text and those with unclosed or
  // surplus tags; malformed input shows in the resulting tree, not in the result.
  EXPECT_TRUE(document.Load(GetParam().text));
  EXPECT_EQ(Shape(document.Root()), GetParam().shape);
}

// The folder end tag after Banco matches no open folder. By then the root is the current element
// again, and surplus end tags leave it so, which is why the expected tree is still well formed.
const std::string kExample =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-7\"?>\n<root>\n<folder name=\"Caja\">\n<folder name=\"Efectivo\">\n"
    "<item name=\"Bolsillo\">\n</item>\n</folder>\n</folder>\n<item name=\"Banco\">\n</item>\n</folder>\n</root>";

// Two cases need tracing. In GreaterThanInValueEndsTagEarly the first ">" ends the tag of b, whose
// attributes become n="x without a closing quote; the rest ends up in a nameless child of b with
// the value y"z. In ValueReplacedByEmptyDataAfterChild the data between <b/> and </a> is empty,
// yet it still replaces "text", so a ends without a value.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlDocumentShapeTest,
    ::testing::Values(
        ParseCase{"AccountTree", kExample,
                  "root{folder[name=\"Caja\"]{folder[name=\"Efectivo\"]{item[name=\"Bolsillo\"]}},"
                  "item[name=\"Banco\"]}"},
        ParseCase{"EmptyElementAndValue", "<a><b/><c>x</c></a>", "a{b,c(x)}"},
        ParseCase{"ValueTrimmed", "<a>  text  </a>", "a(text)"},
        ParseCase{"ValueReplacedByEmptyDataAfterChild", "<a>  text  <b/></a>", "a{b}"},
        ParseCase{"LaterDataReplacesEarlier", "<a>one<b/>two</a>", "a(two){b}"},
        ParseCase{"GreaterThanInValueEndsTagEarly", "<a><b n=\"x>y\">z</b></a>", "a{b[n=\"x]{(y\"z)}}"},
        ParseCase{"EmptyText", "", ""},
        ParseCase{"LineBreaksAndTabsInNameRemoved", "<r><fo\nl\r\td\ter/></r>", "r{folder}"},
        ParseCase{"EndTagNamesAreNotCompared", "<a><b></zzz><c></a>", "a{b,c}"},
        ParseCase{"ExtraEndTagsLeaveRootCurrent", "<a></a></a></a><b/>", "a{b}"},
        ParseCase{"CommentAndDeclarationMakeNoElement", "<!-- x --><?pi?><a/>", "a"},
        // After a comment the in-tag state stays on: the stray text joins the next tag.
        ParseCase{"TextAfterCommentJoinsNextTag", "<a><!--c-->xy<b/></a>", "a{xyb}"},
        ParseCase{"AttributesTrimmedNameBeforeFirstSpace", "<a   k=\"1\"   ></a>", "a[k=\"1\"]"},
        ParseCase{"NoEntityDecodingInValues", "<a>&amp;&lt;</a>", "a(&amp;&lt;)"},
        ParseCase{"DataAfterLastTagIsDropped", "<a/>tail", "a"},
        ParseCase{"UnclosedTagIsDropped", "<a><b", "a"},
        ParseCase{"LoneEndTagMarksEmptyElement", "<a></></x>", "a{}"},
        ParseCase{"FirstStartTagWithoutNameLeavesRootUnnamed", "<><a><b/>", "a{b}"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(XmlDocumentTest, EveryAccountOfTheExampleHasItsNameAndNoValue) {
  CXmlDocument document;
  document.Load(kExample);
  CXmlElement& root = document.Root();
  EXPECT_EQ(root.m_strAttributes, "");
  std::vector<std::string> names;
  // An explicit stack replaces recursion. The names come out in document order because children
  // are pushed last to first: the root pushes Banco and then Caja, so Caja and its whole branch
  // are handled before Banco.
  std::vector<const CXmlElement*> pending = {&root};
  while (!pending.empty()) {
    const CXmlElement* element = pending.back();
    pending.pop_back();
    // The line breaks between the tags are data too, but trimming leaves nothing of them.
    EXPECT_EQ(element->m_strValue, "");
    if (element != &root) names.push_back(element->GetAttribute("name"));
    // The test and the decrement are one step, so the unsigned index runs down to 0 and stops
    // without wrapping around.
    for (std::size_t i = element->ChildCount(); i-- > 0;) pending.push_back(&element->Child(i));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Caja", "Efectivo", "Bolsillo", "Banco"}));
}

struct AttributeCase {
  const char* label;
  std::string attributes;
  std::string wanted;
  std::string value;
};

// Prints a failing case as its attribute text.
void PrintTo(const AttributeCase& c, std::ostream* out) { *out << c.attributes; }

class GetAttributeTest : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(GetAttributeTest, GivesThisValue) {
  CXmlDocument document;
  // The attributes pass through the real scanner inside a tag, so a case must not contain ">",
  // which would end the tag early.
  document.Load("<a " + GetParam().attributes + "/>");
  EXPECT_EQ(document.Root().GetAttribute(GetParam().wanted), GetParam().value);
}

// The first place where the wanted name occurs counts, even at the end of a longer one: asking for
// name in nickname="Bob" name="Robert" gives Bob. Whatever character follows the equals sign is
// skipped and the value runs to the next double quote or the end, so name='Caja' gives Caja with
// its closing apostrophe. Decoding goes over the text once, so &amp;lt; becomes &lt; and not "<".
INSTANTIATE_TEST_SUITE_P(
    Cases, GetAttributeTest,
    ::testing::Values(AttributeCase{"Plain", "name=\"Caja\"", "name", "Caja"},
                      AttributeCase{"SecondAttribute", "id=\"4\" name=\"Caja\"", "name", "Caja"},
                      AttributeCase{"FirstOccurrenceInsideNickname", "nickname=\"Bob\" name=\"Robert\"", "name", "Bob"},
                      AttributeCase{"MissingClosingQuote", "name=\"Caja abierta", "name", "Caja abierta"},
                      AttributeCase{"Absent", "id=\"4\"", "name", ""},
                      AttributeCase{"CaseSensitive", "Name=\"Caja\"", "name", ""},
                      AttributeCase{"AnyOpeningCharacterIsSkipped", "name='Caja'", "name", "Caja'"},
                      AttributeCase{"NothingAfterEquals", "name=", "name", ""},
                      AttributeCase{"FourEntitiesDecoded", "name=\"&quot;a&quot; &lt;b&gt; &amp;\"", "name",
                                    "\"a\" <b> &"},
                      AttributeCase{"DecodedOncePerPass", "name=\"&amp;lt;\"", "name", "&lt;"},
                      AttributeCase{"OtherEntitiesKept", "name=\"&apos;&#38;&amp\"", "name", "&apos;&#38;&amp"},
                      AttributeCase{"PercentAndDashesKept", "name=\"10% ----3\"", "name", "10% ----3"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(XmlDocumentTest, ReloadingReplacesTheTreeAndIterationWalksChildrenInOrder) {
  CXmlDocument document;
  // The first text has an attribute, a value and a child, so anything of it that survived the
  // second load would show in the checks below.
  document.Load("<x a=\"1\">v<y/></x>");
  document.Load("<r><p/><q/></r>");
  CXmlElement& root = document.Root();
  EXPECT_EQ(root.m_strName, "r");
  EXPECT_EQ(root.m_strAttributes, "");
  EXPECT_EQ(root.m_strValue, "");
  EXPECT_EQ(document.SourceText(), "<r><p/><q/></r>");
  CXmlElement* first = root.GetFirstChild();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_strName, "p");
  EXPECT_EQ(first->Parent(), &root);
  // The element itself remembers how far the iteration has come. GetNextChild gives nullptr after
  // the last child, and GetFirstChild starts over, so two loops over the same element must not be
  // interleaved.
  CXmlElement* second = root.GetNextChild();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->m_strName, "q");
  EXPECT_EQ(root.GetNextChild(), nullptr);
  EXPECT_EQ(root.GetFirstChild(), first);
  document.Clear();
  // After Clear the document still has a root that can be asked for, without name, attributes,
  // value or children. It is fetched anew here instead of through the earlier reference.
  EXPECT_EQ(Shape(document.Root()), "");
  EXPECT_EQ(document.Root().GetFirstChild(), nullptr);
}

TEST(XmlDocumentTest, DeepNestingNeitherOverflowsTheStackOnParseNorOnDelete) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "<a>";
  {
    CXmlDocument document;
    document.Load(text);
    const CXmlElement* element = &document.Root();
    int depth = 0;
    // Follows the chain for as long as an element has exactly one child, without recursion.
    while (element->ChildCount() == 1) {
      element = &element->Child(0);
      ++depth;
    }
    // The first of the 100000 tags is the root itself, which leaves 99999 steps down.
    EXPECT_EQ(depth, 99999);
    document.Load(text);  // the previous tree is deleted here
  }
}

}  // namespace
