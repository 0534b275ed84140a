#pragma once

#include <functional>
#include <optional>
#include <string>

#include "runtime/keyed_file.h"
#include "runtime/list_menu.h"

namespace qta {

// Makes a list line of a key and its record.
using LookupLine = std::function<std::string(const KeyEntry& key, std::string_view record)>;

// " KEY - text", from places of the record that count from 1.
LookupLine key_and_text(int key_start, int key_length, int text_start, int text_width);

// A pop-up list over a keyed file, which PgUp and PgDn turn page by page.
struct Lookup {
  // Its rows give the lines of a page. The window shrinks to a shorter page.
  MenuDefinition definition;
  LookupLine line;
  // The first page begins at this key. When none follows it, it begins at the first key unless
  // `strict_start`.
  std::string start_key;
  // Only keys that begin with the prefix and lie within the limits are listed. An empty limit is none.
  std::string prefix;
  std::string low_key;
  std::string high_key;
  int key_number = 1;
  bool strict_start = false;
};

// The chosen key. Nothing when the list was left with an exit key, or had nothing to offer and said so.
std::optional<KeyEntry> rt_lookup(Runtime& rt, const KeyedFile& file, const Lookup& lookup);

}  // namespace qta
