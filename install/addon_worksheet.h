#pragma once

#include <string>
#include <vector>

namespace qta::install {

// Builds a worksheet file from lines of cells with '|' between them. The first line gives the
// columns' widths, the second their format bytes in hexadecimal, and the others are its rows.
// A cell that is a number becomes one; any other is a label. Throws a std::exception on bad input.
std::string compile_worksheet(const std::vector<std::string>& lines);

}  // namespace qta::install
