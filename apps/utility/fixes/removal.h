#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/keyed_file.h"
#include "support/fields.h"

namespace qta::fixes {

// One row of a deletion: a walk along a key, and what goes with each record that it meets.
struct Removal {
  enum class Match { prefix, whole_key };
  // A record that is kept stays allocated, without its keys, until the module's data is recovered.
  enum class Record { kept, freed };

  KeyedFile file;
  std::string text;
  Match match = Match::prefix;
  Record record = Record::kept;
  // The record's keys, beside the one that the walk stands on.
  std::function<KeyTexts(std::string_view bytes)> keys;
  int walk_key = 1;
  // Passes over the records for which it is false.
  std::function<bool(std::string_view bytes)> concerns;
};

template <DiskRecord Record>
KeyTexts keys_of(std::string_view bytes) {
  return record_from<Record>(bytes).keys();
}

void carry_out(const std::vector<Removal>& removals);

}  // namespace qta::fixes
