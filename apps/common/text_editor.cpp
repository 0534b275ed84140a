/*
 * Runs a full-screen editor for one text inside a window given by its caller. txedit checks the
 * window, then lets Editor draw the box, read the key line and loop over keys, while WrappedText
 * holds the text, its wrapping and the cursor. When editing ends, the changed part is copied back
 * into the caller's string and the text is redrawn in the screen's normal colours. In show mode
 * only that last drawing takes place.
 */
#include "apps/common/text_editor.h"

#include <algorithm>

#include "apps/common/editor_help.h"
#include "apps/common/screen_box.h"
#include "apps/common/wrapped_text.h"
#include "driver/services.h"
#include "screen/key_set.h"
#include "screen/text_window.h"

namespace qta {
namespace {

constexpr int empty_text = -10;
constexpr int key_row = screen_rows - 1;
constexpr int first_label_column = 10;
constexpr int label_width = 15;
constexpr int insert_column = 74;

// The order of these tests fixes the answer: the first one that fails gives -1 minus its index. A
// bad width is the fourth test, index 3, so the answer is -4. New tests belong at the end, or the
// documented codes shift.
int check(const EditWindowRecord& window) {
  const auto within = [](int value, int least, int most) { return value >= least && value <= most; };
  const bool sound[] = {within(window.top_row, 2, 23),
                        within(window.left_column, 2, 78),
                        within(window.height, 1, 23),
                        within(window.width, 1, 78),
                        window.top_row + window.height <= screen_rows,
                        window.left_column + window.width <= screen_columns,
                        within(window.colour_group, 1, 10),
                        within(window.frame, EditWindowRecord::no_frame, EditWindowRecord::double_line),
                        within(window.mode, EditWindowRecord::show, EditWindowRecord::edit)};
  const bool* fault = std::ranges::find(sound, false);
  return fault == std::end(sound) ? 0 : -1 - static_cast<int>(fault - sound);
}

// The fill character is kept out because WrappedText would take a typed one for its own padding
// and drop it. The cast makes it 255 where char is signed and it would otherwise compare as -1.
bool is_printable(Key pressed) {
  return pressed >= ' ' && pressed != key::ctrl_backspace &&
         pressed < static_cast<unsigned char>(WrappedText::fill);
}

class Editor {
 public:
  Editor(Runtime& rt, const EditWindowRecord& window)
      : rt_(rt),
        window_(window),
        box_{rt.station.console(), window.top_row - 1, window.left_column - 1, window.height, window.width},
        colours_(colours_of(rt.driver().colour_table(), window.colour_group)),
        screen_colours_(colours_of(rt.driver().colour_table(), 1)) {}

  void open(std::string_view key_line, std::string_view title) {
    box_.clear(colours_.highlight);
    if (window_.frame != EditWindowRecord::no_frame) {
      const bool single = window_.frame == EditWindowRecord::single_line;
      box_.draw_frame(single ? ScreenBox::single_frame : ScreenBox::double_frame, colours_.border);
    }
    // The title goes on after the frame because it overwrites part of the frame's top line.
    box_.draw_title(title, colours_.title);
    take_key_line(key_line);
  }

  // Answers the end key.
  Key edit(WrappedText& text) {
    for (;;) {
      // The whole text is drawn again before each key, since a single change can rewrap all the
      // rows below it.
      draw(text.text(), colours_.highlight);
      show_cursor(static_cast<int>(text.cursor()));
      const Key pressed = box_.console.wait_key();
      if (pressed == key::escape) return list_result::escape;
      if (pressed == key::enter || ends_editing(pressed)) return pressed;
      act_on(pressed, text);
    }
  }

  void leave(std::string_view text) const {
    box_.clear_with_frame(screen_colours_.normal);
    draw(text, screen_colours_.normal);
  }

 private:
  bool has_help() const { return !is_blank(window_.help_key); }

  // The other function keys belong to the editor, whatever the key line says.
  bool ends_editing(Key pressed) const {
    return ending_keys_.has(pressed) && pressed != key::f1 && pressed != key::f3 && pressed != key::f4 &&
           pressed != key::f9;
  }

  void act_on(Key pressed, WrappedText& text) {
    if (is_printable(pressed)) {
      text.type(static_cast<char>(pressed), insert_);
    } else if (pressed == key::insert) {
      insert_ = !insert_;
    } else if (pressed == key::f1 && has_help()) {
      show_editor_help(rt_, window_.help_file, window_.help_key);
    } else if (!text.press(pressed)) {
      box_.console.bell();
    }
  }

  void take_key_line(std::string_view key_line) {
    Console& console = box_.console;
    console.write(key_row, 0, blanks(screen_columns), screen_colours_.normal);
    if (has_help()) console.write(key_row, 0, " F1-Help ", screen_colours_.highlight);
    MarkupReader reader(key_line);
    int column = first_label_column;
    // The labels start at columns 10, 26, 42 and 58, so the last ends at 72 and leaves column 74
    // to the insert mark. In "|||0 F10 - Done" the first three places are empty and name no key,
    // but each still takes up its column.
    for (Key& named : ending_keys_.keys) {
      MarkupReader entry(reader.take_until("|"));
      reader.accept('|');
      while (entry.accept(' ')) {
      }
      named = read_function_key(entry);
      if (named != 0)
        console.write(key_row, column, padded(entry.take(label_width), label_width),
                      screen_colours_.highlight);
      column += label_width + 1;
    }
  }

  void draw(std::string_view text, TextAttribute attribute) const {
    std::string shown(text);
    // Fill characters become spaces in this copy only; the text itself keeps them.
    std::ranges::replace(shown, WrappedText::fill, ' ');
    const std::size_t width = window_.width;
    for (int row = 0; row < window_.height; ++row)
      box_.write(row, 0, slice(shown, row * width, width), attribute);
  }

  void show_cursor(int position) const {
    box_.console.write(key_row, insert_column, insert_ ? "I" : " ",
                       insert_ ? screen_colours_.highlight : screen_colours_.normal);
    // In a window 10 wide, position 25 is row 2, column 5 of the box.
    box_.console.set_cursor({box_.top + position / window_.width, box_.left + position % window_.width,
                             insert_ ? CursorShape::block : CursorShape::underline});
  }

  Runtime& rt_;
  const EditWindowRecord& window_;
  ScreenBox box_;
  WindowColours colours_;
  WindowColours screen_colours_;
  KeySet ending_keys_;
  bool insert_ = false;
};

}  // namespace

int txedit(Runtime& rt, std::string& text, std::string_view key_line, std::string_view title,
           EditWindowRecord& window) {
  if (const int fault = check(window); fault != 0) return fault;
  // WrappedText needs at least one character, as its last position is the size less one.
  if (text.empty()) return empty_text;

  Editor editor(rt, window);
  if (window.mode == EditWindowRecord::edit) {
    const std::size_t width = window.width;
    WrappedText wrapped(slice(text, 0, window.height * width), width);
    editor.open(key_line, title);
    window.end_key = editor.edit(wrapped);
    // WrappedText never changes its length, so this overwrites the edited part and leaves anything
    // beyond the window as it was. The fill characters go back with the text. Escape does not undo
    // anything: the edits are copied back whatever key ended them.
    text.replace(0, wrapped.text().size(), wrapped.text());
  }
  editor.leave(text);
  return 0;
}

}  // namespace qta
