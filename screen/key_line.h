#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "screen/key_set.h"
#include "screen/text_window.h"

namespace qta {

// What the bottom row says about the four function keys of the moment.
struct KeyCaption {
  std::string label;
  bool active = false;
};
using KeyCaptions = std::array<KeyCaption, KeySet::places>;

// The labels that programs give to function keys. Each stays until it is replaced.
class KeyLabels {
 public:
  // "2 F2 - Lookup|*0Shft F10 - Home". 0, or the number of the first item that names no key.
  int define(std::string_view items);
  KeyCaptions captions_for(const KeySet& keys) const;

 private:
  std::map<Key, std::string> labels_;
};

// Both draw on the last row of the base window.
void draw_key_line(TextWindow& base, bool help_open, const KeyCaptions& captions);
void draw_indicators(TextWindow& base, bool insert_mode, LockKeys locks);

}  // namespace qta
