// Reading the lines of a text file a user hands to zorv-cli (entries, accounts): UTF-8
// unless --encoding latin1 says otherwise, and a line that is not valid in its encoding
// is refused with its number instead of being stored with its letters replaced.
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace zorv::cli {

enum class InputEncoding { Utf8, Latin1 };

// The encoding an --encoding value names ("utf8", "utf-8", "latin1", "iso-8859-1", without
// case); nothing for anything else.
std::optional<InputEncoding> inputEncodingNamed(const std::string& name);

// Line `number` (from 1) of an input file, decoded; a UTF-8 byte-order mark on the first
// line is dropped. Nothing when the bytes are not valid UTF-8 (Latin-1 takes any byte).
std::optional<QString> decodeInputLine(const std::string& raw, int number, InputEncoding encoding);

// What to tell the user about line `number` that is not valid UTF-8.
std::string invalidInputLineMessage(int number);

} // namespace zorv::cli
