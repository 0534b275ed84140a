#include "screen/help_viewer.h"

#include "screen/desk.h"
#include "screen/text_layout.h"
#include "support/text.h"

namespace qta {
namespace {

constexpr int help_colour_group = 6;
constexpr int line_width = 57;
constexpr std::size_t page_lines = 16;

HelpText find_help(const CodedTexts& file, std::string_view code) {
  const std::optional<std::string> text = file.find(capitals(code));
  if (!text) return {.lines = {"No Help Found."}};
  HelpText help = lay_out_help(*text, line_width);
  if (help.lines.empty()) help.lines = {"Help Message Not Found."};
  return help;
}

// True when the reader asks for the next page.
bool prompt(Desk& desk, TextWindow& window, bool more) {
  const std::string text = (more ? "Press PgDn for more, " : "Press ") + enter_symbol + " to end...";
  window.says(window.inner_height() - 1, window.inner_width() - static_cast<int>(text.size()) - 1, text);
  for (;;) {
    const Key pressed = desk.wait_key();
    if (pressed == key::enter) return false;
    if (pressed == key::page_down && more) return true;
  }
}

}  // namespace

void show_help(Desk& desk, std::string_view code) {
  const HelpText help = find_help(desk.help(), code);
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
    for (std::size_t row = 0; row < page_lines && next < help.lines.size(); ++row) {
      window->says(static_cast<int>(row), 1, help.lines[next++]);
    }
  } while (prompt(desk, *window, next < help.lines.size()));
}

}  // namespace qta
