// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/statement.h"

// Which text of an OFX movement (NAME, MEMO) or a QIF one (P, M) becomes the
// description.
enum class DescriptionSource {
  // NAME, or MEMO where it is NAME's whole text: OFX cuts NAME at 32
  // characters and many banks write the whole of it in MEMO.
  Name,
  Memo,  // MEMO, NAME where there is none
  Both,  // NAME and MEMO, "NAME / MEMO"; one of them where it holds the other
};

// "name", "memo", "both".
const char* DescriptionSourceWord(DescriptionSource source);
std::optional<DescriptionSource> ParseDescriptionSource(std::string_view word);

// The description of a movement from its two texts: MEMO alone when NAME is
// empty. With Name, MEMO when it begins with NAME's text (letter case and
// runs of blanks aside) or when NAME has 32 characters and MEMO more, else NAME.
std::string ChooseDescription(std::string_view name, std::string_view memo, DescriptionSource source);

// Sets each row's description from its description (as NAME) and memo.
void ApplyDescriptionSource(std::vector<StatementRow>& rows, DescriptionSource source);
