/*
 * Reads the mark-up of plain windows and lists from left to right and turns its digit fields into
 * a WindowSpec. One MarkupReader passes from helper to helper, and each takes its own characters
 * off the front, so the order of the calls is the order of the fields. Plain windows and lists
 * share the colour and corner helpers but differ in what stands before and between them.
 */
#include "screen/window_definition.h"

#include <algorithm>

#include "screen/desk.h"
#include "support/text.h"

namespace qta {
namespace {

constexpr int sample_group_code = 99;
constexpr int sample_group = 9;
constexpr int dialogue_window = 8;
constexpr std::size_t digits_without_number = 10;
constexpr std::size_t most_hot_keys = 40;

// A number beyond the ten groups is itself the attribute of the whole window, as on the title screen.
void read_colours(MarkupReader& reader, WindowSpec& spec) {
  const int code = reader.number();
  // 99 is translated first; otherwise it would pass for an attribute of the whole window.
  spec.colour_group = code == sample_group_code ? sample_group : code;
  if (spec.colour_group <= static_cast<int>(ColourTable{}.size())) return;
  const auto attribute = static_cast<TextAttribute>(code);
  spec.own_colours = {attribute, attribute, attribute, attribute, swapped(attribute), attribute};
}

void read_corners(MarkupReader& reader, int first_row, WindowSpec& spec) {
  // Corners count from 1 in the text and from 0 in the spec: 10301258 with first_row 0 gives top
  // 9, left 29, bottom 11, right 57.
  spec.top = first_row + reader.number() - 1;
  spec.left = reader.number() - 1;
  spec.bottom = first_row + reader.number() - 1;
  spec.right = reader.number() - 1;
}

// A definition that is two digits short has left out the number of the programs' dialogue window.
int read_plain_number(MarkupReader& reader) {
  const std::string_view text = reader.rest();
  // Ten digits are five fields of two: colour group and corners. Nothing is consumed here, so
  // read_colours still starts at the first digit.
  const bool short_form =
      text.find('<') == digits_without_number && all_digits(text.substr(0, digits_without_number));
  return short_form ? dialogue_window : read_window_head(reader).number;
}

}  // namespace

WindowHead read_window_head(MarkupReader& reader) {
  WindowHead head{read_key_set(reader)};
  if (!is_digit(reader.peek())) throw WindowError{window_error::number_not_digits};
  head.number = reader.number();
  if (head.number < 1 || head.number > markup_window_count)
    throw WindowError{window_error::number_out_of_range};
  return head;
}

WindowDefinition parse_window_definition(std::string_view text) {
  MarkupReader reader(text);
  WindowDefinition definition{read_plain_number(reader)};
  if (reader.accept('!')) definition.spec.border = Border::none;
  read_colours(reader, definition.spec);
  read_corners(reader, 0, definition.spec);
  definition.spec.title = reader.bracketed_text();
  return definition;
}

int plain_window_number(std::string_view text) {
  MarkupReader reader(text);
  return read_plain_number(reader);
}

ListStart read_list_start(MarkupReader& reader) {
  ListStart start{.choose = reader.next() == 'Y'};
  if (!reader.at_end()) start.item = reader.number();
  return start;
}

ListDefinition parse_list_definition(std::string_view text) {
  MarkupReader reader(text);
  // Braced initialisers run in the order written, so the head is taken before the start.
  ListDefinition list{.head = read_window_head(reader), .start = read_list_start(reader)};
  read_colours(reader, list.spec);
  list.line_spacing = std::max(reader.number(1), 1);
  read_corners(reader, Desk::base_window_top, list.spec);
  list.columns = std::max(reader.number(), 1);
  if (reader.rest().starts_with("@@")) {
    reader.take(2);
  } else {
    list.item_count = reader.number();
  }
  // Keys past the fortieth are dropped, but the reader still moves on to the bracket.
  list.hot_keys = reader.take_until("<").substr(0, most_hot_keys);
  // Programs close the hot keys with a bracket of their own in front of the title's.
  if (reader.rest().starts_with("<<")) reader.next();
  list.spec.title = reader.bracketed_text();
  return list;
}

}  // namespace qta
