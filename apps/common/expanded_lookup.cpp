/*
 * Turns a caller's list layout into a menu window and a line format, and hands both to rt_lookup.
 * Layout values out of range are clamped for drawing, while the check judges the values as given,
 * so a bad layout still yields a list along with its error.
 */
#include "apps/common/expanded_lookup.h"

#include <algorithm>

#include "runtime/lookup.h"
#include "runtime/screens.h"

namespace qta {
namespace {

using Columns = std::vector<LookupListSpec::Column>;

constexpr std::size_t most_columns = 6;
constexpr int most_lines = 15;
constexpr int last_top_row = 18;
constexpr int last_left_column = 78;
constexpr int last_bottom_row = 20;
constexpr int narrowest_window = 3;

Columns used_columns(const LookupListSpec& spec) {
  Columns columns;
  for (const LookupListSpec::Column& column : spec.columns) {
    // The first unusable column ends the list, so good ones behind it are dropped too.
    if (column.start <= 0 || column.length <= 0 || columns.size() == most_columns) break;
    columns.push_back(column);
  }
  return columns;
}

int width_of(const Columns& columns) {
  constexpr int gap = 3;
  // Starts one gap short because the loop adds a gap after the last column as well. Columns of 8
  // and 30 give -1 + 11 + 33 = 43: 41 characters of text and 2 cells of margin.
  int width = 2 - gap;
  for (const LookupListSpec::Column& column : columns) width += column.length + gap;
  return width;
}

LookupSpecCheck check(const LookupListSpec& spec, const Columns& columns) {
  if (columns.empty()) return LookupSpecCheck::no_column;
  if (spec.lines < 1 || spec.lines > most_lines) return LookupSpecCheck::bad_lines;
  if (spec.top_row < 1 || spec.top_row > last_top_row) return LookupSpecCheck::bad_top_row;
  if (spec.left_column < 1 || spec.left_column > last_left_column) return LookupSpecCheck::bad_left_column;
  return spec.left_column + width_of(columns) > screen_columns ? LookupSpecCheck::too_wide
                                                               : LookupSpecCheck::fits;
}

MenuDefinition window_of(const LookupListSpec& spec, const Columns& columns, const std::string& title) {
  MenuDefinition window = "01Y00021&&&&&&&&01@@< " + plain(title) + " >";
  window.top = std::clamp(spec.top_row, 1, last_top_row);
  // Top 1 with 12 lines puts the bottom border on row 14. Top 18 with 15 lines would reach 34, is
  // held at 20 and keeps one row.
  window.bottom = std::min(window.top + std::clamp(spec.lines, 1, most_lines) + 1, last_bottom_row);
  // Leaves room for the narrowest window on the right. The next clamp needs this: std::clamp is
  // undefined when its lower bound exceeds its upper.
  window.left = std::clamp(spec.left_column, 1, screen_columns - narrowest_window);
  window.right =
      std::clamp(window.left + width_of(columns) + 1, window.left + narrowest_window, screen_columns);
  return window;
}

std::string line_of(const Columns& columns, std::string_view record) {
  std::string line;
  for (std::size_t place = 0; place < columns.size(); ++place) {
    if (place > 0) line += place == 1 ? " - " : "  ";
    line += slice(record, columns[place].start - 1, columns[place].length);
  }
  return line;
}

}  // namespace

LookupOutcome EXLOOKUP(Runtime& rt, const KeyedFile& file, const LookupListSpec& spec,
                       const LookupRange& range, const std::string& title) {
  const Columns columns = used_columns(spec);
  const Lookup lookup{
      .definition = window_of(spec, columns, title),
      .line = [&](const KeyEntry&, std::string_view record) { return line_of(columns, record); },
      .start_key = range.start_key,
      .low_key = range.low_key,
      .high_key = range.high_key,
      .key_number = spec.key_number,
      .strict_start = true};
  // A braced list is evaluated left to right, so the user has finished with the list before the
  // layout is judged.
  return {rt_lookup(rt, file, lookup), check(spec, columns)};
}

}  // namespace qta
