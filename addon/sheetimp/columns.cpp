/*
 * Derives dictionary fields from a worksheet's columns. column_names turns the labels into unique
 * names, and field_for_column combines such a name with the column's width and the format of its
 * data cell. The cell decides the type and decimals and may change the width; without one the
 * field keeps just the sheet's width.
 */
#include "addon/sheetimp/columns.h"

#include <algorithm>

namespace qta::addon {
namespace {

constexpr std::size_t longest_label = 20;
// With a hyphen and up to four digits, a numbered name stays within the 20 characters of
// longest_label.
constexpr std::size_t stem_length = 15;
constexpr int default_width = 9;

// A cell's format byte holds a style and, below it, the decimals or the kind of special format.
constexpr int style_bits = 0x70;
constexpr int detail_bits = 0x0F;
constexpr int percent_style = 0x30;
constexpr int special_style = 0x70;

namespace data_type {
constexpr std::string_view text = "00";
constexpr std::string_view number = "01";
constexpr std::string_view date = "16";
}  // namespace data_type

struct FieldShape {
  std::string_view type;
  int width = 0;
  std::optional<int> decimals;
};

bool is_date(int special_format) {
  return (special_format >= 2 && special_format <= 4) || special_format == 9 || special_format == 10;
}

// Format 32h in a column 5 wide is percent style with detail 2, which gives a width of 7 and 5
// decimals. The two masks leave the top bit of the format out.
FieldShape shape_of(const DataCell& cell, int width) {
  if (cell.is_label) return {data_type::text, width};
  const int detail = cell.format & detail_bits;
  switch (cell.format & style_bits) {
    case special_style:
      if (is_date(detail)) return {data_type::date, 8};
      return {data_type::number, std::max(width, 10), 6};
    case percent_style: return {data_type::number, std::max(width, 7), std::max(detail, 5)};
    default: return {data_type::number, width, detail};
  }
}

std::string in_name_characters(std::string_view text) {
  std::string name = text.empty() ? "A" : capitals(text);
  // The first character is replaced, not preceded: 2nd qtr ends up as AND-QTR.
  if (!is_letter(name.front())) name.front() = 'A';
  for (char& character : name) {
    if (!is_letter(character) && !is_digit(character) && character != '/' && character != '_')
      character = '-';
  }
  return name;
}

}  // namespace

std::string normalised_name(std::string_view text, int column, const ColumnNames& names,
                            const Keywords& keywords) {
  const auto is_taken = [&](const std::string& name) {
    return keywords.contains(name) || std::any_of(names.begin(), names.end(), [&](const auto& other) {
             return other.first != column && equal_ignoring_case(other.second, name);
           });
  };
  std::string name = in_name_characters(text);
  // Column 3 with TOTAL already taken tries TOTAL-3, then TOTAL-3-3, until the stem is cut at 15
  // characters and the number has to rise.
  for (int number = column; is_taken(name);) {
    std::string next = name.substr(0, stem_length) + '-' + std::to_string(number);
    // A long name comes out of this the same every time, so it tries the numbers that follow.
    if (next == name) ++number;
    name = std::move(next);
  }
  return name;
}

ColumnNames column_names(const WorksheetHead& sheet, const Keywords& keywords) {
  ColumnNames names;
  for (const auto& [column, label] : sheet.labels) {
    // Passes the names made so far: if two columns are labelled Qty, the one met first becomes QTY
    // and the other, say column 4, QTY-4. Trailing blanks go after the cut, or they would turn
    // into hyphens.
    names.emplace(column,
                  normalised_name(trimmed_right(label.substr(0, longest_label)), column, names, keywords));
  }
  return names;
}

FieldRecord field_for_column(const WorksheetHead& sheet, int column, std::string_view name) {
  FieldShape shape{.width = sheet.widths.contains(column) ? sheet.widths.at(column) : default_width};
  if (sheet.data_cells.contains(column)) shape = shape_of(sheet.data_cells.at(column), shape.width);

  FieldRecord field;
  field.name = name;
  field.data_type = shape.type;
  // Columns count from 0, positions from 1.
  field.position = zero_padded(column + 1, field.position.size());
  field.width = zero_padded(shape.width, field.width.size());
  if (shape.decimals) field.decimals = two_digits(*shape.decimals);
  if (shape.type == data_type::date) field.date_style = '6';
  return field;
}

}  // namespace qta::addon
