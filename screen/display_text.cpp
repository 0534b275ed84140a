/*
 * Interprets a form's text: plain stretches are written at the window's cursor, and letters
 * between brackets move that cursor, change the attribute or act on the screen. The same
 * interpreter serves both entry points, and without drawing it still has to follow the cursor
 * exactly, because fields may be placed relative to it.
 */
#include "screen/display_text.h"

#include "support/text.h"

namespace qta {
namespace {

class DisplayText {
 public:
  DisplayText(Desk& desk, TextWindow& window, MarkupReader& reader, bool drawing)
      : desk_(desk), window_(window), reader_(reader), drawing_(drawing), attribute_(window.colours().text) {}

  void run() {
    // With "Name[HR]Sum<" this writes Name, turns intensity on, goes to the start of the next row,
    // writes Sum and stops before the '<'.
    for (write(reader_.take_until("[<")); reader_.accept('['); write(reader_.take_until("[<"))) {
      while (!reader_.at_end() && !reader_.accept(']')) obey(reader_.next());
    }
  }

 private:
  void obey(char command) {
    if (command == 'H') attribute_ |= intensity_bit;
    if (command == 'L') attribute_ &= ~intensity_bit;
    if (command == 'C') window_.at(0, 0);
    if (command == 'R') window_.at(window_.row() + 1, 0);
    if (command == 'M') move();
    if (command == 'S') write(blanks(reader_.number()));
    // Whatever moves the cursor must stand above this line, or a resumed form would place its
    // fields differently. Below it are the effects that must not be repeated, such as the bell and
    // the wait for a key.
    if (!drawing_) return;

    if (command == 'C' || command == 'K') window_.erase_to_end();
    if (command == 'Z') window_.put(window_.row(), window_.column(), blanks(screen_columns), attribute_);
    if (command == 'B') desk_.windows().bell();
    if (command == 'P') desk_.wait_key();
  }

  // A row beyond the window means its last one: the one-row password windows are addressed as row 3.
  void move() {
    const int row = reader_.number();
    const int column = reader_.number();
    // Numbers count from 1 and 0 keeps the present place: 5 and 0 go to row 4 in the same column.
    window_.at(row == 0 ? window_.row() : row - 1, column == 0 ? window_.column() : column - 1);
  }

  // What does not fit behind the cursor is dropped rather than written over the window's first row.
  void write(std::string_view text) {
    if (text.empty()) return;
    const WindowSpec& spec = window_.spec();
    // In a window of 25 rows and 80 columns, with the cursor at row 24, column 70, (25 - 24) * 80
    // - 70 leaves room for 10 characters.
    text = text.substr(0, (spec.buffer_rows - window_.row()) * spec.buffer_columns - window_.column());
    if (drawing_) {
      window_.write(text, attribute_);
    } else {
      window_.at(window_.row(), window_.column() + static_cast<int>(text.size()));
    }
  }

  Desk& desk_;
  TextWindow& window_;
  MarkupReader& reader_;
  bool drawing_;
  TextAttribute attribute_;
};

}  // namespace

void write_display_text(Desk& desk, TextWindow& window, MarkupReader& reader) {
  DisplayText(desk, window, reader, true).run();
}

void pass_display_text(Desk& desk, TextWindow& window, MarkupReader& reader) {
  DisplayText(desk, window, reader, false).run();
}

}  // namespace qta
