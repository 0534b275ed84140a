/*
 * Parses text into named tables of rows and turns cells into letters, numbers and dates only when
 * they are asked for. The TextTables constructor does the splitting in one pass. Each TextRow
 * keeps its own file and line, so a conversion that fails much later can still say where the cell
 * stands. The conversions all read through TextRow's operator[], and so refuse an unknown column.
 */
#include "install/text_tables.h"

#include <charconv>
#include <stdexcept>

#include "support/text.h"

namespace qta::install {
namespace {

std::vector<std::string> cells_of(std::string_view line) {
  std::vector<std::string> cells = split(line, '|');
  for (std::string& cell : cells) {
    cell = trimmed(cell);
    // Quotes come off after the trimming, so blanks just inside them survive. The split came
    // first: a bar inside quotes still ends the cell.
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') cell = cell.substr(1, cell.size() - 2);
  }
  return cells;
}

}  // namespace

const std::string& TextRow::operator[](std::string_view column) const {
  const auto cell = cells_.find(column);
  if (cell == cells_.end()) refuse(column);
  return cell->second;
}

char TextRow::letter(std::string_view column) const { return padded((*this)[column], 1)[0]; }

double TextRow::number(std::string_view column) const {
  const std::vector<double> all = numbers(column);
  if (all.size() > 1) refuse(column);
  return all.empty() ? 0 : all.front();
}

std::vector<double> TextRow::numbers(std::string_view column) const {
  std::vector<double> all;
  for (const std::string& word : split((*this)[column], ' ')) {
    if (word.empty()) continue;
    const char* end = word.data() + word.size();
    // from_chars has to use up the whole word: 12x stops at the x and is refused.
    if (std::from_chars(word.data(), end, all.emplace_back()).ptr != end) refuse(column);
  }
  return all;
}

DayNumber TextRow::date(std::string_view column) const {
  const std::string& cell = (*this)[column];
  if (cell.empty()) return blank_date;
  // Adding 100 keeps the remainder from going negative: year 0 with -1 gives 99.
  const int year = (year_ + leading_number(slice(cell, 6)) + 100) % 100;
  const std::string text = slice(cell, 0, 5) + "/" + two_digits(year);
  if (check_date(text) != 0) refuse(column);
  return day_number(text);
}

void TextRow::refuse(std::string_view column) const {
  throw std::runtime_error(place_ + ": the column '" + std::string(column) +
                           "' is missing or cannot be read");
}

TextTables::TextTables(std::string_view text, std::string file_name, int year)
    : file_name_(std::move(file_name)) {
  std::vector<TextRow>* rows = nullptr;
  std::vector<std::string> columns;
  int line_number = 0;
  for (const std::string& line : split(text, '\n')) {
    const std::string place = file_name_ + ":" + std::to_string(++line_number);
    if (is_blank(line) || line.starts_with('#')) continue;
    if (line.starts_with('[')) {
      // The pointer stays good because adding to a map moves no element. A table name that comes
      // again adds to the same rows.
      rows = &tables_[line.substr(1, line.find(']') - 1)];
      columns.clear();
    } else if (columns.empty()) {
      columns = cells_of(line);
    } else {
      std::vector<std::string> cells = cells_of(line);
      if (!rows || cells.size() > columns.size()) throw std::runtime_error(place + ": the row fits no table");
      // A short row is filled up with empty cells, so its last columns read as empty, not as
      // missing.
      cells.resize(columns.size());
      std::map<std::string, std::string, std::less<>> named;
      for (std::size_t column = 0; column < columns.size(); ++column) named[columns[column]] = cells[column];
      rows->emplace_back(std::move(named), place, year);
    }
  }
}

const std::vector<TextRow>& TextTables::operator[](std::string_view table) const {
  const auto found = tables_.find(table);
  if (found == tables_.end())
    throw std::runtime_error(file_name_ + " has no table [" + std::string(table) + "]");
  return found->second;
}

}  // namespace qta::install
