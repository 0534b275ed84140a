/*
 * Lets the user edit one field of fixed length on the screen. editfield draws the line, reads a
 * key and passes it to EditedLine, which holds text, cursor and insert mode, until Enter or Esc.
 * EditedLine never draws; it only says what to show, where the cursor stands and what the result
 * is, so a hidden field differs in shown() but not in the stored text.
 */
#include "addon/screens/line_editor.h"

namespace qta::addon {
namespace {

constexpr char decimal_point = '.';
constexpr char thousands_separator = ',';
constexpr Key delete_character = 127;

// The text of a field, always as long as the field, and the cursor, which may stand just behind it.
class EditedLine {
 public:
  EditedLine(const InputDef& input, std::string_view kept, EditOptions options)
      : type_(input.type), options_(options), text_(padded(kept, input.length)) {}

  void press(Key pressed) {
    switch (pressed) {
      case key::left:
        if (cursor_ > 0) --cursor_;
        break;
      case key::right:
        // The arrow stops on the last character. Only typing there moves the cursor behind the
        // text, where accepts() refuses more.
        if (cursor_ + 1 < text_.size()) ++cursor_;
        break;
      case key::backspace:
        // Blanks the character without closing the gap: ABC with the cursor on C becomes A, blank,
        // C.
        if (cursor_ > 0) text_[--cursor_] = ' ';
        break;
      case key::del: delete_at_cursor(); break;
      case key::insert: inserting_ = !inserting_ && !options_.hidden; break;
      default:
        if (accepts(pressed)) type(static_cast<char>(pressed));
    }
  }

  std::string shown() const {
    if (!options_.hidden) return text_;
    // The cursor counts as well as the text, so that blanks typed at the end show as stars: A, B
    // and a blank give three.
    return padded(std::string(std::max(cursor_, trimmed_right(text_).size()), '*'), text_.size());
  }
  std::string result() const {
    // Ending at the cursor keeps blanks typed before it and drops whatever stands behind it.
    // Otherwise only blanks at the end are lost.
    return options_.ends_at_cursor ? text_.substr(0, cursor_) : trimmed_right(text_);
  }
  int cursor() const { return static_cast<int>(cursor_); }
  bool inserting() const { return inserting_; }

 private:
  bool accepts(Key pressed) const {
    if (pressed < ' ' || pressed >= key::extended || pressed == delete_character) return false;
    if (cursor_ == text_.size()) return false;
    if (type_ != InputType::number) return true;
    const std::size_t point = text_.find(decimal_point);
    switch (pressed) {
      case '+':
      case '-': return cursor_ == 0;
      case decimal_point: return point == std::string::npos;
      // Separators belong before the decimal point: in 12.5 one is accepted at place 1 but not at
      // place 3. Without a point, find gives npos, the largest value, and the test holds anywhere.
      case thousands_separator: return point >= cursor_;
      default: return is_digit(pressed) || pressed == '/' || pressed == ':';
    }
  }

  void type(char character) {
    // The last character drops out, so the length stays the same: X typed at place 1 of ABCD gives
    // AXBC.
    if (inserting_) text_.insert(cursor_, 1, ' ').pop_back();
    text_[cursor_++] = character;
  }

  void delete_at_cursor() {
    // Delete also ends insert mode. In a hidden field it removes nothing.
    inserting_ = false;
    if (!options_.hidden && cursor_ < text_.size()) text_.erase(cursor_, 1).push_back(' ');
  }

  InputType type_;
  EditOptions options_;
  std::string text_;
  std::size_t cursor_ = 0;
  bool inserting_ = false;
};

}  // namespace

std::optional<std::string> editfield(ScreenLibrary& screens, const InputDef& input, std::string_view kept,
                                     EditOptions options) {
  if (input.prompt_screen != no_screen) screens.showscreen(input.prompt_screen);
  // Text that does not fit is refused rather than cut, and the caller gets the same result as
  // after Esc.
  if (kept.size() > input.length) return std::nullopt;

  Display& display = screens.display();
  EditedLine line(input, kept, options);
  Key pressed = 0;
  while (pressed != key::enter && pressed != key::escape) {
    display.putsat(input.row, input.column, colour::editing, line.shown());
    display.gotoxy(input.row, input.column + line.cursor());
    display.cursorshape(line.inserting() ? CursorShape::block : CursorShape::underline);
    pressed = display.readkey();
    if (pressed == key::f1) screens.helpview(input.help_screen);
    line.press(pressed);
  }
  // Done after Esc too, so the field loses its editing colour and the cursor its block shape
  // either way.
  display.putsat(input.row, input.column, colour::normal, line.shown());
  display.cursorshape(CursorShape::underline);
  if (pressed == key::escape) return std::nullopt;
  return line.result();
}

}  // namespace qta::addon
