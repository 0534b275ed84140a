#include "screen/help_viewer.h"

#include "screen/desk.h"
#include "support/text.h"

namespace qta {
namespace {

constexpr int window_line_width = 57;

// True when the reader asks for the next page.
bool prompt(Desk& desk, TextWindow& window, bool more) {
  const std::string text = help_prompt(more);
  window.says(window.inner_height() - 1, window.inner_width() - static_cast<int>(text.size()) - 1, text);
  for (;;) {
    const Key pressed = desk.wait_key();
    if (answers_help_prompt(pressed, more)) return pressed == key::page_down;
  }
}

}  // namespace

HelpText find_help(const CodedTexts& file, std::string_view code, int line_width) {
  const std::optional<std::string> text = file.find(capitals(code));
  if (!text) return {.lines = {"No Help Found."}};
  HelpText help = lay_out_help(*text, line_width);
  if (help.lines.empty()) help.lines = {"Help Message Not Found."};
  return help;
}

std::string help_prompt(bool more) {
  return (more ? "Press PgDn for more, " : "Press ") + enter_symbol + " to end...";
}

void show_help(Desk& desk, std::string_view code) {
  const HelpText help = find_help(desk.help(), code, window_line_width);
  const ScopedWindow window(desk.windows(), {.top = 4,
                                             .left = 9,
                                             .bottom = 22,
                                             .right = 69,
                                             .title = help.title,
                                             .colour_group = help_colour_group});
  if (!window) return;

  std::size_t next = 0;
  do {
    desk.windows().update_off();
    window->erase();
    for (std::size_t row = 0; row < help_page_lines && next < help.lines.size(); ++row) {
      window->says(static_cast<int>(row), 1, help.lines[next++]);
    }
  } while (prompt(desk, *window, next < help.lines.size()));
}

}  // namespace qta
