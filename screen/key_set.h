#pragma once

#include <array>
#include <optional>

#include "platform/keys.h"
#include "screen/markup_reader.h"

namespace qta {

// The function keys of a form, a field or a list: "{!2  0}". A key's place between the braces is the
// place of its label on the function-key line.
struct KeySet {
  static constexpr std::size_t places = 4;

  std::array<Key, places> keys{};  // 0 where a place is empty
  bool ends_at_field_exit = false;

  bool has(Key key) const;
  // The set's own keys and, along with F10, the Alt keys that jump to other programs.
  bool ends_input(Key key) const;
};

// Nothing when the text does not go on with a brace. Throws MarkupError.
std::optional<KeySet> read_key_set(MarkupReader& reader);

// A digit, with '*' (Shift), '^' (Ctrl) or '@' (Alt) in front or not. 0 when the text has something else.
Key read_function_key(MarkupReader& reader);

}  // namespace qta
