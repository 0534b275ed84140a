#include "apps/utility/fixes/removal.h"

namespace qta::fixes {
namespace {

void remove_one(const Removal& removal, const KeyEntry& key) {
  const KeyedFile& file = removal.file;
  const std::string bytes = removal.keys || removal.concerns ? file.rt_fetch(key.position) : "";
  if (removal.concerns && !removal.concerns(bytes)) return;

  // The walk's own key goes last, so that a fix that was interrupted finds the record again.
  for (int key_number = 1; const std::string& text : removal.keys ? removal.keys(bytes) : KeyTexts{}) {
    if (key_number != key.key_number) file.rt_delkeyraw({key_number, text, key.position});
    ++key_number;
  }
  file.rt_delkeyraw(key);
  if (removal.record == Removal::Record::freed) file.rt_freerec(key.position);
}

}  // namespace

void carry_out(const std::vector<Removal>& removals) {
  for (const Removal& removal : removals) {
    std::optional<KeyEntry> key = removal.file.find_prefix(removal.text, removal.walk_key);
    for (; key && key->text.starts_with(removal.text); key = removal.file.rt_keyread(ReadMode::next, *key)) {
      if (removal.match == Removal::Match::prefix ||
          trimmed_right(key->text) == trimmed_right(removal.text)) {
        remove_one(removal, *key);
      }
    }
  }
}

}  // namespace qta::fixes
