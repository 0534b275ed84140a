/*
 * Compiles a textual description of screens into a record file and an index of offsets into it.
 * Each line goes to LibraryBuilder, which starts a ScreenBuilder at a screen line and passes the
 * lines after it to that screen. A builder paints its window first, then takes field or input
 * lines and the rows of text, whose brackets and underscores show where the fields or the input
 * lie. Records are encoded only after the last line, when each screen can be checked as a whole.
 */
#include "install/addon_screens.h"

#include <map>
#include <sstream>
#include <stdexcept>

#include "addon/screens/screen_record.h"
#include "addon/screens/screen_text.h"

namespace qta::install {
namespace {

using namespace addon;

// Complaints are short because the callers further up add the line or the screen number.
void require(bool condition, const std::string& complaint) {
  if (!condition) throw std::runtime_error(complaint);
}

// Fails also on a number above 65535, which does not fit the type.
std::uint16_t read_number(std::istream& words) {
  std::uint16_t number = 0;
  require(static_cast<bool>(words >> number), "a number is missing");
  return number;
}

// Both ends belong to the range and count from 0, and `limit` itself is outside: with a limit of
// 25, 0-24 passes and 0-25 does not. The hyphen must follow the first number directly, as get()
// skips no blanks.
void read_range(std::istream& words, int& first, int& last, int limit) {
  first = read_number(words);
  require(words.get() == '-', "a range is written A-B");
  last = read_number(words);
  require(first <= last && last < limit, "the range is not on the screen");
}

// The help page is optional: 0 stands for none, but any word other than help is an error.
std::uint16_t read_help_page(std::istream& words) {
  std::string word;
  if (!(words >> word)) return 0;
  require(word == "help", "unknown word " + word);
  return read_number(words);
}

class ScreenBuilder {
 public:
  // The words may come in any order, so the frame is recorded and the background painted only
  // after the last one, when window, border and attribute are settled. Both box and frame draw a
  // border; frame also stores the window as the screen's frame.
  explicit ScreenBuilder(std::istream& words) {
    Window& window = screen_.window = whole_screen;
    bool framed = false;
    for (std::string word; words >> word;) {
      if (word == "rows") {
        read_range(words, window.top, window.bottom, screen_rows);
      } else if (word == "columns") {
        read_range(words, window.left, window.right, screen_columns);
      } else if (word == "previous" || word == "next") {
        (word == "next" ? screen_.next_page : screen_.prev_page) = read_number(words);
      } else if (word == "reverse") {
        attribute_ = colour::editing;
      } else {
        require(word == "box" || word == "frame", "unknown word " + word);
        framed = word == "frame";
        border_ = 1;
      }
    }
    if (framed) screen_.frame = window;
    paint_background();
  }

  // Gives the field its value but no place yet. It has to come before the row with its brackets,
  // since add_row looks for brackets only once the screen is a menu.
  void add_field(std::istream& words) {
    screen_.kind = ScreenKind::menu;
    FieldDef& field = screen_.fields.emplace_back();
    field.value = static_cast<std::int16_t>(read_number(words));
    field.help_screen = read_help_page(words);
  }

  void add_input(std::istream& words) {
    std::string type;
    words >> type;
    require(type == "text" || type == "number", "an input is text or number");
    screen_.kind = ScreenKind::input;
    screen_.input.type = type == "text" ? InputType::text : InputType::number;
    screen_.input.help_screen = read_help_page(words);
  }

  // Rows fill the window from the top, inside the border: with a top of 5 and a border, the first
  // goes to row 6, and the last one allowed is bottom - 1. The text is a copy because the markers
  // in it are blanked before it is painted.
  void add_row(std::string text, bool bright) {
    const int row = screen_.window.top + border_ + rows_++;
    const int left = screen_.window.left + border_;
    require(row <= screen_.window.bottom - border_, "the window has no such row");
    require(std::ssize(text) <= screen_.window.width() - 2 * border_, "the row is too long");
    if (screen_.kind == ScreenKind::input) place_input(text, row, left);
    if (screen_.kind == ScreenKind::menu) place_fields(text, row, left);
    for (int place = 0; place < std::ssize(text); ++place) {
      image_[row][left + place] = {text[place], bright ? colour::bright : attribute_};
    }
  }

  std::string bytes() {
    // These checks must wait until all rows are in, as a later row may still hold the brackets or
    // underscores.
    require(placed_fields_ == screen_.fields.size(), "a field has no brackets");
    require(screen_.kind != ScreenKind::input || screen_.input.length > 0, "the input has no underscores");
    screen_.body = encode_screen_text(image_, screen_.window);
    return screen_record_bytes(screen_);
  }

 private:
  void paint_background() {
    const Window& window = screen_.window;
    for (int row = window.top; row <= window.bottom; ++row) {
      for (int column = window.left; column <= window.right; ++column) {
        // No glyph means a place inside the border, which becomes a blank.
        const char glyph = border_ != 0 ? box_glyph(window, BoxStyle::single_line, row, column) : '\0';
        image_[row][column] = {glyph != '\0' ? glyph : ' ', attribute_};
      }
    }
  }

  void place_input(std::string& text, int row, int left) {
    const std::size_t start = text.find('_');
    if (start == std::string::npos) return;
    // Runs from the first underscore to the last: "Name: ____" starts at 6 and has length 4. The
    // blanks put in their place keep the row's length.
    const std::size_t length = text.rfind('_') - start + 1;
    screen_.input.row = static_cast<std::uint8_t>(row);
    screen_.input.column = static_cast<std::uint8_t>(left + start);
    screen_.input.length = static_cast<std::uint8_t>(length);
    text.replace(start, length, length, ' ');
  }

  void place_fields(std::string& text, int row, int left) {
    // Pairs are matched to fields in the order of the field lines. Blanking a pair lets the search
    // from the start find the next: "[ Yes ] [ No ]" gives a width of 7 at 0, then 6 at 8. The
    // widths include the brackets.
    for (std::size_t start = text.find('['); start != std::string::npos; start = text.find('[')) {
      const std::size_t end = text.find(']', start);
      require(end != std::string::npos && placed_fields_ < screen_.fields.size(), "brackets without a field");
      FieldDef& field = screen_.fields[placed_fields_++];
      field.row = static_cast<std::uint8_t>(row);
      field.column = static_cast<std::uint8_t>(left + start);
      field.width = static_cast<std::uint8_t>(end - start + 1);
      text[start] = text[end] = ' ';
    }
  }

  ScreenRecord screen_;
  ScreenImage image_;
  TextAttribute attribute_ = colour::normal;
  int border_ = 0;
  int rows_ = 0;
  std::size_t placed_fields_ = 0;
};

class LibraryBuilder {
 public:
  void take(const std::string& line) {
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) return;
    if (word == "screen") {
      const int number = read_number(words);
      // The new screen's builder reads the rest of the line itself.
      const auto [place, is_new] = screens_.try_emplace(number, words);
      require(is_new, "the number is used twice");
      current_ = &place->second;
      return;
    }
    require(current_ != nullptr, "no screen has begun");
    if (word == "field") return current_->add_field(words);
    if (word == "input") return current_->add_input(words);
    // The mark must stand in the first column. A blank line is skipped above, so an empty row of
    // the screen is written as a mark alone.
    require(line[0] == '|' || line[0] == '!', "unknown word " + word);
    current_->add_row(line.substr(1), line[0] == '!');
  }

  // The numbers that are not used share one blank cell at the start of the record file.
  ScreenLibraryFiles files() {
    require(!screens_.empty(), "there is no screen");
    const int count = screens_.rbegin()->first + 1;
    // The index holds a 16-bit count and then a 32-bit offset for each number from 0. Screens 1
    // and 3 give a count of 4 and 18 bytes; the entries of 0 and 2 stay zero and so lead to the
    // blank record.
    ScreenLibraryFiles library{screen_record_bytes({}), std::string(2 + count * 4, '\0')};
    store<std::uint16_t>(library.index, 0, static_cast<std::uint16_t>(count));
    for (auto& [number, screen] : screens_) {
      // The offset is stored before the record is appended, while the size still tells where it
      // will begin.
      store<std::uint32_t>(library.index, 2 + number * 4, static_cast<std::uint32_t>(library.records.size()));
      try {
        library.records += screen.bytes();
      } catch (const std::runtime_error& error) {
        throw std::runtime_error(std::string(error.what()) + " in screen " + std::to_string(number));
      }
    }
    return library;
  }

 private:
  // A map keeps its elements in place as others are added, which current_ relies on, and its order
  // gives the highest number.
  std::map<int, ScreenBuilder> screens_;
  ScreenBuilder* current_ = nullptr;
};

}  // namespace

ScreenLibraryFiles compile_screen_library(const std::vector<std::string>& lines) {
  LibraryBuilder library;
  for (const std::string& line : lines) {
    try {
      library.take(line);
    } catch (const std::runtime_error& error) {
      throw std::runtime_error(std::string(error.what()) + ": " + line);
    }
  }
  // Outside the try, since these errors concern a whole screen or library and not one line.
  return library.files();
}

}  // namespace qta::install
