#pragma once

#include <string>
#include <vector>

// The text form of a screen library of the data-query add-on:
//
//   screen 89 rows 14-17 columns 20-59 frame
//   field 0 help 210
//   field 1 help 210
//   | [No, keep it    ]
//   ! [Yes, remove it ]
//
// Behind its number a screen takes: `rows A-B`; `columns A-B` (all by default); `box` for a border,
// or `frame` for one that is doubled while the screen takes keys; `reverse` for dark text on light;
// `previous N` and `next N` to link help pages.
//
// Its text follows, a row to a line, behind '|', or behind '!' to be bright. Each `field VALUE`
// line belongs to the next pair of brackets in the text and makes the screen a menu. A line
// `input text` or `input number` belongs to the run of underscores and makes it an input screen.
// Both may name a `help` page. Brackets and underscores are then shown as blanks.

namespace qta::install {

struct ScreenLibraryFiles {
  std::string records;
  std::string index;
};

// Throws std::runtime_error, quoting the line at fault.
ScreenLibraryFiles compile_screen_library(const std::vector<std::string>& lines);

}  // namespace qta::install
