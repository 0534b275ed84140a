/*
 * Parses the field list behind a form's text and gives the characters that show a field. Each
 * field is read, given its length and then placed, which moves the window's cursor there so that
 * the next field's 00 can refer to it. Problems in the markup are thrown as MarkupError.
 */
#include "screen/form_field.h"

#include <algorithm>

#include "screen/results.h"
#include "support/day_number.h"
#include "support/text.h"

namespace qta {
namespace {

constexpr int longest_integer = 4;
constexpr int longest_single = 8;
constexpr int longest_number = 14;
constexpr std::size_t help_code_length = 3;

FormField field_of_type(char letter) {
  // Tested before the letter is capitalised, because case matters here: 'C' makes capitals, 'c'
  // plain text.
  if (letter == 'C') return {FieldType::capitals};
  letter = capital(letter);
  if (letter == 'A' || letter == 'C') return {FieldType::text};
  if (letter == 'I') return {FieldType::hidden};
  if (letter == 'M') return {FieldType::masked};
  if (letter == 'Y') return {FieldType::yes_no};
  if (letter == 'D') return {FieldType::date};
  if (letter == 'B') return {FieldType::date_or_blank};
  if (letter == 'N') return {FieldType::unsigned_number};
  // The distance from 'O' is the number of decimals, so 'Q' gives 2.
  if (letter >= 'O' && letter <= 'X') return {FieldType::signed_number, letter - 'O'};
  throw MarkupError{form_error::unknown_field_type};
}

// The variable's own type says how a number is stored, so the suffix only limits the length.
int read_length_limit(MarkupReader& reader) {
  if (reader.accept('%')) return longest_integer;
  if (reader.accept('!')) return longest_single;
  // The '#' is optional; with or without it the longest limit applies.
  reader.accept('#');
  return longest_number;
}

// The reads must follow the order of the markup. In "022902002" row 02 becomes 1, column 29
// becomes 28, the length is 2 and the help code "002".
FormField read_field(MarkupReader& reader, const KeySet& form_keys, const TextWindow& window) {
  FormField field = field_of_type(reader.next());
  const int length_limit = field.is_number() ? read_length_limit(reader) : 0;
  field.keys = read_key_set(reader).value_or(form_keys);

  const int row = reader.number();
  const int column = reader.number();
  field.row = row == 0 ? window.row() : row - 1;
  field.column = column == 0 ? window.column() : column - 1;
  field.length = reader.number();
  if (field.is_number() && field.length > length_limit) throw MarkupError{form_error::bad_field_length};
  // Dates and yes/no fields have a length in the markup too; it has to be read, but is then
  // replaced.
  if (field.is_date()) field.length = date_text_length;
  if (field.type == FieldType::yes_no) field.length = 1;

  // The help code is optional and recognised by its first digit, since a next field would begin
  // with a letter.
  if (is_digit(reader.peek())) field.help_code = reader.take(help_code_length);
  return field;
}

// A field that would begin outside its window is brought inside, so that nobody types blind.
void place(FormField& field, TextWindow& window) {
  const int width = window.spec().buffer_columns;
  // In a window 80 wide, a field of length 10 at column 85 moves to 70; one longer than the window
  // starts at 0.
  if (field.column >= width) field.column = std::max(width - field.length, 0);
  window.at(field.row, field.column);
  field.row = window.row();
}

}  // namespace

FieldList read_field_list(MarkupReader& reader, const KeySet& form_keys, const FormVariables& variables,
                          TextWindow& window) {
  FieldList list;
  if (!reader.accept('<')) return list;
  while (reader.peek() != '>' && reader.peek() != '!') {
    FormField field = read_field(reader, form_keys, window);
    // The list's size is this field's index, as it has not been added yet. With too few variables
    // the length stays 0, and the form's count check reports the mismatch. The length must be
    // known before place() uses it.
    if (field.is_text() && field.length == 0 && list.fields.size() < variables.size()) {
      field.length = static_cast<int>(variables[list.fields.size()].text().size());
    }
    place(field, window);
    list.fields.push_back(std::move(field));
  }
  // '!' ends a list that is only displayed, and an empty list takes no input either.
  list.takes_input = reader.next() == '>' && !list.fields.empty();
  return list;
}

std::string visible_text(const FormField& field) {
  if (field.type == FieldType::hidden) return blanks(field.length);
  if (field.type != FieldType::masked) return field.text;
  // Trailing blanks get no stars: "AB" in a field of 5 shows two stars and three blanks.
  return padded(std::string(trimmed_right(field.text).size(), '*'), field.length);
}

}  // namespace qta
