/*
 * Writes the escape sequences that bring a terminal from what it shows to a given screen image.
 * shown_ holds the cells, attribute, position and cursor shape that the terminal is taken to have;
 * render compares against it, sends only the differences and updates it with each piece sent.
 * While shown_ is empty, render clears the terminal and draws everything. The sequences for
 * entering and leaving the screen stand apart from this state.
 */
#include "platform/terminal/renderer.h"

#include "platform/code_page.h"
#include "platform/memory_console.h"

namespace qta {
namespace {

constexpr TextAttribute colour_bits = 0x07;
constexpr TextAttribute bright_bit = 0x08;
constexpr TextAttribute blink_bit = 0x80;

constexpr const char* clear_screen = "\033[0m\033[H\033[2J";
constexpr const char* hide_cursor = "\033[?25l";
constexpr const char* show_cursor = "\033[?25h";

void append_colours(TextAttribute attribute, std::string& output) {
  // The PC counts blue, green, red from the lowest bit; terminals count red, green, blue.
  constexpr std::string_view digits = "04261537";
  // Attribute 0x1E, yellow on blue: the bright bit picks '9' and 6 maps to 3, giving ;93, while
  // background 1 maps to 4, giving ;44.
  output += {';', attribute & bright_bit ? '9' : '3', digits[attribute & colour_bits]};
  output += {';', '4', digits[attribute >> 4 & colour_bits]};
}

void append_monochrome_style(TextAttribute attribute, std::string& output) {
  const int foreground = attribute & colour_bits;
  const int background = attribute >> 4 & colour_bits;
  if (attribute & bright_bit) output += ";1";
  if (foreground == 1 && background == 0) output += ";4";
  // Attribute 0x70 has foreground 0 below background 7 and is shown reversed; 0x07 is not.
  if (foreground < background) output += ";7";
}

const char* shape_sequence(CursorShape shape, TerminalDialect dialect) {
  const bool block = shape == CursorShape::block;
  if (dialect == TerminalDialect::linux_console) return block ? "\033[?6c" : "\033[?2c";
  return block ? "\033[1 q" : "\033[3 q";
}

}  // namespace

void Renderer::render(const ScreenImage& image, Cursor cursor, std::string& output) {
  const bool draw_all = !shown_;
  if (draw_all) {
    shown_ = Shown{};
    output += clear_screen;
  }
  for (int row = 0; row < screen_rows; ++row) {
    for (int column = 0; column < screen_columns; ++column) {
      Cell cell = image[row][column];
      // The text of an invisible cell never reaches the terminal, and shown_ remembers the blank,
      // so the cell is not redrawn in every frame.
      if (is_invisible(cell.attribute)) cell.character = ' ';
      if (draw_all || cell != shown_->image[row][column]) draw_cell({row, column}, cell, output);
    }
  }
  // Last, because drawing a cell moves the terminal's cursor.
  place_cursor(cursor, output);
}

void Renderer::draw_cell(Position position, Cell cell, std::string& output) {
  move_to(position, output);
  if (shown_->attribute != cell.attribute) {
    // The leading 0 resets the terminal's style, as bold, underline or blinking from the former
    // attribute would otherwise stay on.
    output += "\033[0";
    (monochrome_ ? append_monochrome_style : append_colours)(cell.attribute, output);
    output += cell.attribute & blink_bit ? ";5m" : "m";
    shown_->attribute = cell.attribute;
  }
  append_glyph(output, cell.character);
  shown_->image[position.row][position.column] = cell;
  // After the last column this names no cell, so whatever comes next is positioned afresh.
  shown_->position = Position{position.row, position.column + 1};
}

void Renderer::move_to(Position position, std::string& output) {
  if (shown_->position == position) return;
  output += "\033[" + std::to_string(position.row + 1) + ';' + std::to_string(position.column + 1) + 'H';
  shown_->position = position;
}

void Renderer::place_cursor(Cursor cursor, std::string& output) {
  const bool on_screen =
      cursor.row >= 0 && cursor.row < screen_rows && cursor.column >= 0 && cursor.column < screen_columns;
  const CursorShape shape = on_screen ? cursor.shape : CursorShape::hidden;
  if (shape != CursorShape::hidden) move_to({cursor.row, cursor.column}, output);
  if (shown_->shape == shape) return;
  shown_->shape = shape;
  if (shape == CursorShape::hidden) {
    output += hide_cursor;
  } else {
    output.append(shape_sequence(shape, dialect_)).append(show_cursor);
  }
}

std::string enter_screen_sequence(TerminalDialect dialect) {
  const std::string other_screen = "\033[?1049h";
  // Wrapping off keeps a character in the last column from moving the cursor to the next line or
  // scrolling the screen.
  const std::string no_wrapping = "\033[?7l";
  const std::string plain_arrows_and_keypad = "\033[?1l\033>";
  const std::string report_ctrl_enter = dialect == TerminalDialect::linux_console ? "" : "\033[>4;1m";
  return other_screen + no_wrapping + plain_arrows_and_keypad + report_ctrl_enter;
}

// The screen is cleared for the sake of terminals that have only one.
std::string leave_screen_sequence(TerminalDialect dialect) {
  const std::string usual_keys_and_cursor =
      dialect == TerminalDialect::linux_console ? "\033[?0c" : "\033[>4m\033[0 q";
  const std::string wrapping = "\033[?7h";
  const std::string first_screen = "\033[?1049l";
  // Goes last, so that on terminals with two screens the clearing falls on the other one and the
  // first comes back as it was.
  return clear_screen + usual_keys_and_cursor + show_cursor + wrapping + first_screen;
}

}  // namespace qta
