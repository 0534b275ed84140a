#pragma once

#include <string>
#include <string_view>

#include "platform/keys.h"
#include "screen/coded_texts.h"
#include "screen/text_layout.h"

namespace qta {

class Desk;

inline constexpr int help_colour_group = 6;
inline constexpr std::size_t help_page_lines = 16;

// The text of a code in either case, laid out. Where there is none, a line that says so.
HelpText find_help(const CodedTexts& file, std::string_view code, int line_width);

// The prompt under a page, and whether a key answers it. `more`: another page follows.
std::string help_prompt(bool more);
constexpr bool answers_help_prompt(Key pressed, bool more) {
  return pressed == key::enter || (pressed == key::page_down && more);
}

// Shows a text of the desk's help file page by page, until Enter.
void show_help(Desk& desk, std::string_view code);

}  // namespace qta
