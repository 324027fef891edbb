// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>

#include "data/number_text.h"
#include "transactions/journal_sort.h"
#include "transactions/journal_store.h"

namespace {

const NumberSeparators kSpanish{",", "."};

using Texts = std::vector<std::string>;

// A store filled from rows of six texts, as the grid's text interface fills it.
JournalStore StoreOf(const std::vector<Texts>& rows) {
  JournalStore store(kSpanish);
  for (const Texts& row : rows) store.AppendTexts(row);
  return store;
}

std::vector<Texts> AllTexts(const JournalStore& store) {
  std::vector<Texts> rows;
  for (std::size_t row = 0; row < store.size(); ++row) {
    Texts texts;
    for (int column = 0; column < kJournalColumnCount; ++column) texts.push_back(store.Text(row, column));
    rows.push_back(texts);
  }
  return rows;
}

// The ID texts of the rows a filter text leaves shown, in list order.
std::vector<std::string> ShownIds(JournalStore& store, std::string_view filter) {
  std::optional<JournalMatches> matches = store.FindMatches(filter);
  EXPECT_TRUE(matches.has_value());
  EXPECT_TRUE(store.ApplyMatches(std::move(*matches)));
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < store.ShownCount(); ++i) ids.push_back(store.Text(store.ShownRow(i), kJournalId));
  return ids;
}

TEST(JournalStore, EntryRowsShowTheTextsOfTheirNumbers) {
  JournalStore store(kSpanish);
  store.Append({12, "2024-03-05", 1, 2, 1234.5, "línea 1\nlínea 2"}, "Caja", "Banco Nación");
  store.Append({3, "2023-11-12", 2, 1, -7.25, ""}, "Banco Nación", "Caja");
  store.Append({40, "2024-1-31", 1, 17, 1234567.891, "L'été \"50%\""}, "Caja", "#17");
  store.Append({5, "", 0, 1, 0.0, ""}, "#0", "Caja");
  const std::vector<Texts> expected = {
      {"2024-03-05", "Caja", "Banco Nación", " 1.234,50", "línea 1\nlínea 2", "12"},
      {"2023-11-12", "Banco Nación", "Caja", "   -7,25", "", "3"},
      {"2024-1-31", "Caja", "#17", "1.234.567,89", "L'été \"50%\"", "40"},  // a date not in the stored form, kept
      {"", "#0", "Caja", "    0,00", "", "5"},
  };
  EXPECT_EQ(AllTexts(store), expected);
  // What a later write compares against: the numbers as read.
  EXPECT_EQ(store.Entry(2), (JournalEntry{40, "2024-1-31", 1, 17, 1234567.891, "L'été \"50%\""}));
  EXPECT_TRUE(store.RightAligned(0, kJournalAmount));
  EXPECT_FALSE(store.RightAligned(0, kJournalRemark));
}

// The grid's text interface must show exactly the texts it was given, also
// those that are not what a number would show.
TEST(JournalStore, RowsPutAsTextsShowThoseTexts) {
  const std::vector<Texts> rows = {
      {"2001-01-01", "Caja", "Banco", "    1,00", "nada", "40"},
      {"2001-01-01", "Caja", "Banco", "12.50", "", "x7"},       // amount and ID no number shows like that
      {"hoy", "", "", "", "", ""},
      {"2001-01-01", "Caja", "Caja", " 1.234,50", "tab\there", "007"},
  };
  JournalStore store = StoreOf(rows);
  EXPECT_EQ(AllTexts(store), rows);
  EXPECT_EQ(store.Entry(0).amount, 1.0);
  EXPECT_EQ(store.Entry(3).amount, 1234.5);
  EXPECT_EQ(store.IdOf(0), 40);
  EXPECT_EQ(store.IdOf(1), std::nullopt);
  EXPECT_EQ(store.IdOf(3), std::nullopt);  // "007" is not how 7 is written

  store.SetText(1, kJournalAmount, "    2,00");
  store.SetText(1, kJournalFrom, "Banco");
  store.SetText(2, kJournalDate, "2002-02-02");
  EXPECT_EQ(store.Text(1, kJournalAmount), "    2,00");
  EXPECT_EQ(store.Entry(1).amount, 2.0);
  EXPECT_EQ(store.Text(1, kJournalFrom), "Banco");
  EXPECT_EQ(store.Text(2, kJournalDate), "2002-02-02");
}

// A row keeps its ID and amount in 32 bits when they fit; any other value must
// come back exactly, and be shown, found by its ID and filtered as it is.
TEST(JournalStore, IdsAndAmountsOfAnySizeComeBackExactly) {
  struct Case {
    std::int64_t id;
    double amount;
  };
  const std::vector<Case> cases = {
      {1, 12.5},
      {4294967295, -0.01},           // the largest ID that fits
      {4294967296, 21474836.47},     // the next one; the largest amount in cents that fits
      {2147483648, 21474836.48},     // an amount just above it
      {9007199254740993, -21474836.49},
      {std::numeric_limits<std::int64_t>::max(), 0.1 + 0.2},  // no whole number of cents
      {std::numeric_limits<std::int64_t>::min(), 1e15},
      {-7, -0.0},                    // a negative ID, and zero with its sign
      {0, 0.001},
      {8, 123456789012.34},
  };
  JournalStore store(kSpanish);
  std::vector<std::int64_t> ids;
  for (const Case& c : cases) {
    store.Append({c.id, "2024-01-02", 1, 2, c.amount, ""}, "Caja", "Banco");
    ids.push_back(c.id);
  }
  // Changed in place, a row leaves nothing of its old numbers behind.
  store.Replace(0, {4294967296, "2024-01-02", 1, 2, 0.125, ""}, "Caja", "Banco");
  store.Replace(0, {1, "2024-01-02", 1, 2, 12.5, ""}, "Caja", "Banco");
  const std::vector<std::optional<std::size_t>> rows = store.RowsOfIds(ids);
  for (std::size_t row = 0; row < cases.size(); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE(std::to_string(c.id));
    const JournalEntry entry = store.Entry(row);
    EXPECT_EQ(entry.id, c.id);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(entry.amount), std::bit_cast<std::uint64_t>(c.amount));
    EXPECT_EQ(store.Text(row, kJournalId), std::to_string(c.id));
    EXPECT_EQ(store.Text(row, kJournalAmount), FormatAmount(c.amount, kSpanish));
    EXPECT_EQ(store.IdOf(row), c.id);
    EXPECT_EQ(store.RowOfId(c.id), row);
    EXPECT_EQ(rows[row], row);
  }
  EXPECT_EQ(ShownIds(store, "9007199254740993"), (std::vector<std::string>{"9007199254740993"}));
  EXPECT_EQ(ShownIds(store, "789.012,34"), (std::vector<std::string>{"8"}));
  // A row of one of them removed, the others keep theirs.
  store.Remove(2);
  EXPECT_EQ(store.Entry(2).id, 2147483648);
  EXPECT_EQ(store.RowOfId(4294967296), std::nullopt);
}

// IDs are searched as their numbers' texts, an ID text of a row's own as that
// text; neither runs into the amount beside it.
TEST(JournalStore, IdTextsAreFoundAsNumbersOrAsTheirOwnText) {
  JournalStore store = StoreOf({{"hoy", "A", "B", "    1,25", "", "40"},
                                {"hoy", "A", "B", "    1,25", "", "x7"},
                                {"hoy", "A", "B", "    1,25", "", "007"},
                                {"hoy", "A", "B", "    1,25", "", "-12"}});
  store.Append({4294967296, "hoy", 1, 2, 1.25, ""}, "A", "B");
  store.Append({-7, "hoy", 1, 2, 1.25, ""}, "A", "B");
  struct Case {
    const char* filter;
    std::vector<std::string> shown;
  };
  const std::vector<Case> before = {
      {"7", {"x7", "007", "4294967296", "-7"}},
      {"x7", {"x7"}},
      {"0", {"40", "007"}},
      {"-", {"-12", "-7"}},
      {"-1", {"-12"}},
      {"429", {"4294967296"}},
      {"1,2540", {}},
  };
  for (const Case& c : before) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(ShownIds(store, c.filter), c.shown);
  }
  // An ID changed into a text of its own, and one back into a number.
  store.SetText(0, kJournalId, "x40");
  store.SetText(1, kJournalId, "70");
  EXPECT_EQ(ShownIds(store, "40"), (std::vector<std::string>{"x40"}));
  EXPECT_EQ(ShownIds(store, "x"), (std::vector<std::string>{"x40"}));
  EXPECT_EQ(ShownIds(store, "70"), (std::vector<std::string>{"70"}));
}

// Rows that share a remark hold it once; each row's remark still changes alone.
TEST(JournalStore, RowsSharingARemarkChangeAlone) {
  JournalStore store = StoreOf({{"2020-01-01", "A", "B", "    1,00", "Nómina", "1"},
                                {"2020-01-02", "A", "B", "    2,00", "Nómina", "2"},
                                {"2020-01-03", "A", "B", "    3,00", "Nómina", "3"}});
  store.SetText(0, kJournalRemark, "Alquiler");
  store.Replace(2, {3, "2020-01-03", 1, 2, 3.0, ""}, "A", "B");
  EXPECT_EQ(store.Text(0, kJournalRemark), "Alquiler");
  EXPECT_EQ(store.Text(1, kJournalRemark), "Nómina");
  EXPECT_EQ(store.Text(2, kJournalRemark), "");
  EXPECT_EQ(ShownIds(store, "nomina"), (std::vector<std::string>{"2"}));
  EXPECT_EQ(ShownIds(store, "alquiler"), (std::vector<std::string>{"1"}));
  store.SetText(1, kJournalRemark, "Alquiler");
  EXPECT_EQ(ShownIds(store, "alquiler"), (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(ShownIds(store, "nomina").empty());
}

// The rows a filter text leaves visible.
struct FilterCase {
  const char* filter;
  std::vector<std::string> shown;
};

class JournalStoreFilter : public ::testing::TestWithParam<FilterCase> {
 protected:
  static std::vector<Texts> Rows() {
    return {
        {"2007-03-05", "Caja", "Banco", "   10,00", "pago ABC", "1"},
        {"2007-04-01", "Caja", "Supermercado", "   20,00", "compra 2007-03", "2"},
        {"2008-01-01", "Abc S.A.", "Caja", "    5,00", "", "12"},
        {"2008-02-01", "Señora María", "Élite Ñandú", " 1.234,50", "Café", "3"},
        {"2008-02-02", "Caja", "Banco", "   99,00", "línea\nsegunda", "412"},
    };
  }
};

TEST_P(JournalStoreFilter, ShowsRowsWithTheTextInAnyColumn) {
  JournalStore store = StoreOf(Rows());
  EXPECT_EQ(ShownIds(store, GetParam().filter), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JournalStoreFilter,
    ::testing::Values(FilterCase{"", {"1", "2", "12", "3", "412"}},
                      FilterCase{"2007-03", {"1", "2"}},  // the date, and a remark that holds it
                      FilterCase{"abc", {"1", "12"}},     // "ABC" and "Abc"
                      FilterCase{"12", {"12", "412"}},    // only in the hidden ID column
                      FilterCase{"1.234", {"3"}},         // amount text with separators
                      FilterCase{"élite", {"3"}}, FilterCase{"ÉLITE", {"3"}}, FilterCase{"ñandú", {"3"}},
                      FilterCase{"café", {"3"}}, FilterCase{"maría", {"3"}},
                      // Accents aside, in the names and in the remarks.
                      FilterCase{"elite", {"3"}}, FilterCase{"nandu", {"3"}}, FilterCase{"CAFE", {"3"}},
                      FilterCase{"senora maria", {"3"}}, FilterCase{"linea", {"412"}},
                      FilterCase{"cajabanco", {}},   // never across two columns
                      FilterCase{"00412", {}},       // nor across amount and ID
                      FilterCase{"a\nS", {"412"}},   // a line break in the remark
                      FilterCase{"zzz", {}}));

TEST(JournalStore, FilterTextWithNulMatchesNothing) {
  JournalStore store = StoreOf({{"2020-01-01", "A", "B", "1,00", "uno", "1"}});
  EXPECT_TRUE(ShownIds(store, std::string_view("A\0B", 3)).empty());
  EXPECT_TRUE(ShownIds(store, std::string_view("A\0B", 3)).empty());  // and narrowing it keeps nothing
}

// Narrowing searches only the rows the shorter text matched; a change of the
// rows in between must leave those matches right. Each step is checked
// against a fresh search of the same rows.
TEST(JournalStore, NarrowingGivesWhatAFreshSearchGives) {
  std::vector<Texts> rows;
  for (int i = 0; i < 60; ++i)
    rows.push_back({"2020-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10), i % 3 ? "Caja" : "Banco",
                    i % 4 ? "Comida" : "Cine", "   " + std::to_string(i % 7) + ",00", "compra " + std::to_string(i),
                    std::to_string(100 + i)});
  JournalStore store = StoreOf(rows);
  const auto fresh = [&] {
    std::vector<Texts> now = AllTexts(store);
    return StoreOf(now);
  };
  struct Step {
    const char* typed;
    std::function<void()> change;  // made before the text is applied
  };
  const std::vector<Step> steps = {
      {"c", nullptr},
      {"co", nullptr},
      {"com", [&] { store.AppendTexts(Texts{"2021-01-01", "Caja", "Banco", "    1,00", "comisión", "900"}); }},
      {"comp", [&] { store.ReplaceTexts(4, Texts{"2020-05-14", "Caja", "Cine", "    4,00", "cambio", "104"}, 0, 0); }},
      {"compr", [&] { store.Remove(7); }},
      {"compra", [&] { store.SetText(10, kJournalRemark, "compra de nuevo"); }},
      {"compra 1", [&] { store.Reorder(SortedRows(store, kJournalRemark, false)); }},
      {"compra", nullptr},  // shorter: a full search again
      {"ra 1", nullptr},    // not an extension either
      {"ra 12", [&] { store.Remove(0); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.typed);
    if (step.change) step.change();
    JournalStore reference = fresh();
    EXPECT_EQ(ShownIds(store, step.typed), ShownIds(reference, step.typed));
  }
}

TEST(JournalStore, MatchesFoundBeforeAChangeAreRefused) {
  JournalStore store = StoreOf({{"2020-01-01", "A", "B", "1,00", "uno", "1"}, {"2020-01-02", "A", "B", "2,00", "dos", "2"}});
  std::optional<JournalMatches> matches = store.FindMatches("uno");
  ASSERT_TRUE(matches);
  store.Remove(0);
  EXPECT_FALSE(store.ApplyMatches(*matches));
  EXPECT_EQ(store.ShownCount(), 1u);
}

TEST(JournalStore, ShownRowsLeaveHiddenOnesOut) {
  JournalStore store = StoreOf({{"a", "", "", "", "", "1"}, {"b", "", "", "", "", "2"}, {"c", "", "", "", "", "3"}});
  store.SetHidden(1, true);
  ASSERT_EQ(store.ShownCount(), 2u);
  EXPECT_EQ(store.ShownRow(1), 2u);
  EXPECT_EQ(store.ShownIndex(1), std::nullopt);
  EXPECT_EQ(store.ShownIndex(2), 1u);
  // A row added while rows are hidden is shown, at the end.
  store.AppendTexts(Texts{"d", "", "", "", "", "4"});
  EXPECT_EQ(store.ShownCount(), 3u);
  EXPECT_EQ(store.ShownIndex(3), 2u);
  store.Remove(1);
  EXPECT_EQ(store.ShownCount(), 3u);
  EXPECT_EQ(store.ShownIndex(0), 0u);
}

// A header click orders by the bytes of the shown texts, equal texts in their
// earlier order both ways; the amounts' texts order by their leading blanks.
TEST(JournalStore, SortOrdersByTheShownBytesAndKeepsEqualTextsInOrder) {
  const std::string prefix = "an observation of more than sixteen bytes ";
  JournalStore store(kSpanish);
  const struct {
    JournalEntry entry;
    const char* from;
  } rows[] = {
      {{1, "2024-03-05", 1, 2, 1234.5, prefix + "b"}, "caja"},
      {{2, "2024-03-05", 2, 1, -7.25, prefix + "a"}, "Caja"},
      {{3, "2023-1-5", 1, 2, 99.0, "B"}, "caja"},
      {{4, "", 3, 1, 100000.0, prefix}, "Ñandú"},
      {{5, "2024-03-05", 1, 2, 5.0, "a"}, "Banco"},
      {{6, "2024-03-04", 2, 1, 1234.5, prefix + "a"}, "Caja"},
      {{10, "2024-03-06", 4, 1, 0.5, "á"}, "caja"},
      // Dates and amounts longer than a sort key's bytes, equal in them.
      {{7, "2024-03-05T10:30", 1, 2, 12345678.91, "c"}, "caja"},
      {{8, "2024-03-05T10:00", 2, 1, 12345678.9, "c"}, "Caja"},
  };
  for (const auto& row : rows) store.Append(row.entry, row.from, "x");
  const JournalStore original = [&] {
    JournalStore copy(kSpanish);
    for (const auto& row : rows) copy.Append(row.entry, row.from, "x");
    return copy;
  }();
  for (int column = 0; column < kJournalColumnCount; ++column) {
    for (const bool ascending : {true, false}) {
      SCOPED_TRACE(std::to_string(column) + (ascending ? " ascending" : " descending"));
      std::vector<std::uint32_t> expected(original.size());
      std::iota(expected.begin(), expected.end(), 0U);
      std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
        const std::string left = original.Text(a, column);
        const std::string right = original.Text(b, column);
        return ascending ? left < right : right < left;
      });
      EXPECT_EQ(SortedRows(original, column, ascending), expected);
    }
  }
  store.Reorder(SortedRows(store, kJournalAmount, true));
  const std::vector<std::string> amounts = {"    0,50", "    5,00", "   -7,25", "   99,00", " 1.234,50",
                                            " 1.234,50", "100.000,00", "12.345.678,90", "12.345.678,91"};
  for (std::size_t row = 0; row < store.size(); ++row) EXPECT_EQ(store.Text(row, kJournalAmount), amounts[row]);
  EXPECT_EQ(store.Text(4, kJournalId), "1");  // the two equal amounts in their earlier order
  EXPECT_EQ(store.Text(5, kJournalId), "6");
}

}  // namespace

namespace {

// An import or an undo names thousands of rows at once: they are found and
// taken out in one pass each, the other rows keeping their order and the
// filter's matches staying right.
TEST(JournalStore, ManyRowsAreFoundAndTakenOutAtOnce) {
  JournalStore store(kSpanish);
  for (std::int64_t id = 1; id <= 12; ++id)
    store.Append({id, "2024-01-" + std::string(id < 10 ? "0" : "") + std::to_string(id), 1, 2, 1.0,
                  id % 2 ? "par no" : "par"},
                 "Caja", "Banco");
  store.AppendTexts(Texts{"2024-02-01", "Caja", "Banco", "    1,00", "sin número", "x"});
  const std::vector<std::optional<std::size_t>> rows = store.RowsOfIds({7, 99, 1, 7});
  EXPECT_EQ(rows, (std::vector<std::optional<std::size_t>>{6, std::nullopt, 0, 6}));

  std::optional<JournalMatches> matches = store.FindMatches("par");
  ASSERT_TRUE(matches && store.ApplyMatches(std::move(*matches)));
  store.RemoveRows({11, 0, 5, 5, 12});
  std::vector<std::string> ids;
  for (std::size_t row = 0; row < store.size(); ++row) ids.push_back(store.Text(row, kJournalId));
  EXPECT_EQ(ids, (std::vector<std::string>{"2", "3", "4", "5", "7", "8", "9", "10", "11"}));
  EXPECT_EQ(ShownIds(store, "par no"), (std::vector<std::string>{"3", "5", "7", "9", "11"}));

  // After removals, a row appended again under a removed ID and a move, many
  // IDs are found where each alone is.
  store.Append({1, "2024-03-01", 1, 2, 2.0, "otra vez"}, "Caja", "Banco");
  store.MoveRow(0, 3);
  const std::vector<std::int64_t> asked{1, 2, 7, 12, 99, 11};
  const std::vector<std::optional<std::size_t>> found = store.RowsOfIds(asked);
  for (std::size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(found[i], store.RowOfId(asked[i])) << asked[i];
}

}  // namespace
