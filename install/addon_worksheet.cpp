/*
 * Turns text lines into the bytes of a worksheet, a run of records that each have a head with type
 * and length before the body. compile_worksheet puts out the beginning, the column widths, the
 * cells row by row and the end, in that order; cell_record decides between number and label, and
 * record adds the heads.
 */
#include "install/addon_worksheet.h"

#include <charconv>

#include "addon/sheetimp/worksheet.h"
#include "install/text_tables.h"

namespace qta::install {
namespace {

using namespace addon;

constexpr std::size_t first_row_line = 2;
constexpr std::uint8_t default_format = 0xFF;
constexpr char left_aligned = '\'';

std::vector<std::string> cells_of(const std::string& line) {
  std::vector<std::string> cells = split(line, '|');
  for (std::string& cell : cells) cell = trimmed(cell);
  return cells;
}

template <class Number>
std::string number_bytes(Number number) {
  std::string bytes(sizeof number, '\0');
  store<Number>(bytes, 0, number);
  return bytes;
}

std::string record(SheetRecordType type, std::string_view body) {
  SheetRecordHead head;
  head.type = type;
  head.length = static_cast<std::uint16_t>(body.size());
  return std::string(bytes_of(head)).append(body);
}

std::string cell_record(CellHead head, const std::string& text) {
  double number = 0;
  const char* const end = text.data() + text.size();
  // The whole cell must be used up to count as a number: "12.5" is one, while "12 kg" stops at the
  // blank and becomes a label. An empty cell becomes a label without text.
  if (!text.empty() && std::from_chars(text.data(), end, number).ptr == end) {
    return record(SheetRecordType::number, std::string(bytes_of(head)) + number_bytes(number));
  }
  // A label gives up its column's format. Its alignment mark and closing zero byte count towards
  // the record's length.
  head.format = default_format;
  return record(SheetRecordType::label, std::string(bytes_of(head)) + left_aligned + text + '\0');
}

}  // namespace

std::string compile_worksheet(const std::vector<std::string>& lines) {
  std::string sheet = record(SheetRecordType::beginning, number_bytes(newest_sheet_version));
  const std::vector<std::string> widths = cells_of(lines.at(0));
  const std::vector<std::string> formats = cells_of(lines.at(1));
  for (std::uint16_t column = 0; column < widths.size(); ++column) {
    ColumnWidth width{.width = static_cast<std::uint8_t>(std::stoi(widths[column]))};
    width.column = column;
    sheet += record(SheetRecordType::column_width, bytes_of(width));
  }
  for (std::size_t line = first_row_line; line < lines.size(); ++line) {
    const std::vector<std::string> cells = cells_of(lines[line]);
    for (std::uint16_t column = 0; column < cells.size(); ++column) {
      // Base 16, so "F1" gives 0xF1. A row with more cells than there are formats throws here.
      CellHead head{.format = static_cast<std::uint8_t>(std::stoi(formats.at(column), nullptr, 16))};
      head.column = column;
      // Rows count from 0, so the third line of the text is row 0.
      head.row = static_cast<std::uint16_t>(line - first_row_line);
      sheet += cell_record(head, cells[column]);
    }
  }
  return sheet + record(SheetRecordType::end, "");
}

}  // namespace qta::install
