/*
 * Copies a colour table into a named record and back, one word at a time.
 */
#include "records/colour_set.h"

namespace qta {

ColourSetRecord ColourSetRecord::of(std::string_view name, const ColourTable& table) {
  ColourSetRecord record;
  record.name = name;
  // The table sets the bounds, ten groups of six words, so the record's groups must have room for
  // that many.
  for (std::size_t group = 0; group < table.size(); ++group) {
    for (std::size_t word = 0; word < table[group].size(); ++word) {
      record.groups[group][word] = table[group][word];
    }
  }
  return record;
}

ColourTable ColourSetRecord::table() const {
  ColourTable table{};
  for (std::size_t group = 0; group < table.size(); ++group) {
    for (std::size_t word = 0; word < table[group].size(); ++word) table[group][word] = groups[group][word];
  }
  return table;
}

}  // namespace qta
