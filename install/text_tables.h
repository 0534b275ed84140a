#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/day_number.h"

// The installation's data is written as tables of plain text:
//
//   # A comment.
//   [customers]
//   id     | name            | balance | last_sale
//   ACORN  | Acorn Joinery   | 1250.40 | 05/28
//
// Blanks around a cell do not count unless it stands in double quotes. Whatever is wrong throws
// std::runtime_error with the file and line.

namespace qta::install {

class TextRow {
 public:
  TextRow(std::map<std::string, std::string, std::less<>> cells, std::string place, int year)
      : cells_(std::move(cells)), place_(std::move(place)), year_(year) {}

  const std::string& operator[](std::string_view column) const;
  // A blank for an empty cell.
  char letter(std::string_view column) const;
  // 0 for an empty cell.
  double number(std::string_view column) const;
  int whole(std::string_view column) const { return static_cast<int>(number(column)); }
  // Several numbers with blanks between them.
  std::vector<double> numbers(std::string_view column) const;
  // "05/28" lies in the year of the installation, "12/15/-1" in the year before. An empty cell is the blank
  // date.
  DayNumber date(std::string_view column) const;

 private:
  [[noreturn]] void refuse(std::string_view column) const;

  std::map<std::string, std::string, std::less<>> cells_;
  std::string place_;
  int year_;
};

class TextTables {
 public:
  // `year` has two digits.
  TextTables(std::string_view text, std::string file_name, int year);

  const std::vector<TextRow>& operator[](std::string_view table) const;

 private:
  std::string file_name_;
  std::map<std::string, std::vector<TextRow>, std::less<>> tables_;
};

}  // namespace qta::install
