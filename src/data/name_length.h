// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The most characters a name of an account or a currency, or an abbreviation,
// may have. A longer one is refused, never cut: a cut text would store another
// name than the one typed, and no list or picker line shows one that long.
inline constexpr std::size_t kMaxNameLength = 200;

// The number of characters (code points) of a UTF-8 text.
std::size_t CharacterCount(std::string_view utf8);

// The refusal of a name longer than kMaxNameLength, or none:
// "El nombre tiene 250 caracteres, y puede tener como mucho 200. Acórtelo."
std::optional<std::string> NameLengthRefusal(std::string_view name);
// The same for an abbreviation ("La abreviatura tiene ...").
std::optional<std::string> AbbreviationLengthRefusal(std::string_view abbreviation);
