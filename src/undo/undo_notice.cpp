// SPDX-License-Identifier: GPL-3.0-or-later
#include "undo/undo_notice.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

// Builds the Spanish texts that name an undo or redo, and works out which single account a
// change's transactions share. The notice and the menu item both pass the label through
// ChangeWords, so they name a change alike. The functions keep no state between calls.
std::string ChangeWords(const std::string& label) {
  // The trailing space keeps a word such as "lanzamiento" whole.
  static constexpr std::array<std::string_view, 4> kArticles = {"la ", "el ", "las ", "los "};
  for (const std::string_view article : kArticles)
    if (label.size() > article.size() && std::string_view(label).substr(0, article.size()) == article)
      return label.substr(article.size());
  return label;
}

std::string UndoNotice(ChangeOrigin origin, const std::string& label, const std::string& place) {
  if (origin != ChangeOrigin::Undo && origin != ChangeOrigin::Redo) return {};
  const bool undo = origin == ChangeOrigin::Undo;
  std::string text = undo ? "Deshecho: " : "Rehecho: ";
  text += ChangeWords(label);
  if (!place.empty()) text += " en " + place;
  text += undo ? " · Ctrl+Y rehace" : " · Ctrl+Z deshace";
  return text;
}

// Unlike UndoNotice, any origin but Redo gets the undo verb.
std::string UndoMenuText(ChangeOrigin origin, const std::string* label) {
  std::string text = origin == ChangeOrigin::Redo ? "Rehacer" : "Deshacer";
  if (label != nullptr) text += " " + ChangeWords(*label);
  return text;
}

std::optional<std::int64_t> CommonAccount(const FileChange& change) {
  std::optional<std::vector<std::int64_t>> common;
  for (const RowState& row : change.rows) {
    if (row.table != Table::Dunro) continue;
    // A removed row has no after image, so its before image stands in.
    const std::optional<RowValues>& image = row.after ? row.after : row.before;
    if (!image || image->size() <= dunro_sql::kTo) continue;
    std::vector<std::int64_t> accounts = {(*image)[dunro_sql::kFrom].ToInt64(),
                                          (*image)[dunro_sql::kTo].ToInt64()};
    // With equal ends kept twice, a lone such row would fail the size test below.
    if (accounts[0] == accounts[1]) accounts.pop_back();
    // Unset means no transaction read yet; an empty list means nothing shared, and stays empty.
    if (!common) {
      common = accounts;
      continue;
    }
    // Accounts {1, 2} then {1, 3} leave {1}.
    std::erase_if(*common, [&](std::int64_t id) { return std::find(accounts.begin(), accounts.end(), id) == accounts.end(); });
  }
  // A lone transaction has two accounts and neither is the place.
  if (!common || common->size() != 1) return std::nullopt;
  return common->front();
}
