#include "screen/key_set.h"

#include <algorithm>
#include <vector>

#include "screen/results.h"
#include "support/text.h"

namespace qta {
namespace {

bool is_hot_key(Key pressed) {
  constexpr std::string_view characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  return pressed == key::alt_f1 || std::any_of(characters.begin(), characters.end(),
                                               [pressed](char each) { return key::alt(each) == pressed; });
}

// Help, field start, field end and clear mean the same in every form.
bool is_reserved(Key named) {
  return named == key::f1 || named == key::f3 || named == key::f4 || named == key::f9;
}

}  // namespace

bool KeySet::has(Key key) const { return key != 0 && std::find(keys.begin(), keys.end(), key) != keys.end(); }

bool KeySet::ends_input(Key key) const { return has(key) || (has(key::f10) && is_hot_key(key)); }

Key read_function_key(MarkupReader& reader) {
  Key (*numbered)(int) = key::function;
  if (reader.accept('*')) {
    numbered = key::shift_function;
  } else if (reader.accept('^')) {
    numbered = key::ctrl_function;
  } else if (reader.accept('@')) {
    numbered = key::alt_function;
  }
  if (!is_digit(reader.peek())) return 0;
  const int digit = reader.number(1);
  return numbered(digit == 0 ? 10 : digit);
}

std::optional<KeySet> read_key_set(MarkupReader& reader) {
  if (!reader.accept('{')) return std::nullopt;
  KeySet set;
  set.ends_at_field_exit = reader.accept('!');

  std::vector<Key> places;
  while (!reader.accept('}')) {
    if (reader.accept(' ')) {
      places.push_back(0);
      continue;
    }
    places.push_back(read_function_key(reader));
    if (places.back() == 0 || is_reserved(places.back())) throw MarkupError{form_error::bad_key_set};
  }
  if (places.size() > KeySet::places) std::erase(places, 0);
  if (places.size() > KeySet::places) throw MarkupError{form_error::bad_key_set};
  std::copy(places.begin(), places.end(), set.keys.begin());
  return set;
}

}  // namespace qta
