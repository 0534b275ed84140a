/*
 * Shows one help text in a framed window over whatever is on the screen. The text is read and
 * broken into lines first, then written a page at a time, with a prompt after each page deciding
 * whether the loop goes on. Screen and cursor are saved before the box is drawn and restored at
 * the end.
 */
#include "apps/common/editor_help.h"

#include "apps/common/screen_box.h"
#include "driver/services.h"
#include "screen/help_viewer.h"
#include "screen/text_window.h"

namespace qta {
namespace {

constexpr int line_width = 56;

// Both names are cut at the first blank, and the index name also at the first dot: "AROPTS.MSG" is
// opened with "AROPTS.NDX".
HelpText read_help(Runtime& rt, const std::string& help_file, const std::string& help_key) {
  CodedTexts file;
  // A file that is missing has no help for any key.
  file.open(rt.files(), help_file.substr(0, help_file.find(' ')),
            help_file.substr(0, help_file.find_first_of(" .")) + ".NDX");
  return find_help(file, help_key, line_width);
}

// True when the reader asks for the next page.
bool prompt(const ScreenBox& box, bool more, TextAttribute attribute) {
  const std::string text = help_prompt(more);
  box.write(box.height - 1, box.width - static_cast<int>(text.size()) - 1, text, attribute);
  for (;;) {
    const Key pressed = box.console.wait_key();
    if (answers_help_prompt(pressed, more)) return pressed == key::page_down;
  }
}

}  // namespace

void show_editor_help(Runtime& rt, const std::string& help_file, const std::string& help_key) {
  const HelpText help = read_help(rt, help_file, help_key);
  const WindowColours colours = colours_of(rt.driver().colour_table(), help_colour_group);
  Console& console = rt.station.console();
  const ScreenImage before = console.image();
  const Cursor cursor = console.cursor();
  console.set_cursor({.shape = CursorShape::hidden});

  const ScreenBox box{console, 5, 10, 17, 59};
  box.draw_frame(ScreenBox::double_frame, colours.border);
  box.draw_title(help.title, colours.title);
  std::size_t next = 0;
  // The test comes last, so a text without lines still gets one empty page and its prompt.
  do {
    // Without this a short last page would keep the tail of the page before it.
    box.clear(colours.normal);
    for (std::size_t row = 0; row < help_page_lines && next < help.lines.size(); ++row) {
      box.write(static_cast<int>(row), 1, help.lines[next++], colours.text);
    }
  } while (prompt(box, next < help.lines.size(), colours.text));

  console.show(before);
  console.set_cursor(cursor);
}

}  // namespace qta
