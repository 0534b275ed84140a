#pragma once

#include <string>
#include <string_view>
#include <vector>

// Breaks messages and help texts into lines of at most `width` characters, between words where it can.

namespace qta {

// Every line end and every '~' begins a new line.
std::vector<std::string> lay_out_message(std::string_view text, int width);

struct HelpText {
  std::string title;               // from a first line that begins with '!'
  std::vector<std::string> lines;  // none for a text without words
};

// The text's lines run together; an empty line or a '~' begins a new one.
HelpText lay_out_help(std::string_view text, int width);

}  // namespace qta
