/*
 * Converts between a program's key text and the fixed-length key of an index member, with both
 * directions taking the place of the length byte from text_length_of().
 */
#include "server/key_text.h"

#include <algorithm>

#include "engine/key_layout.h"
#include "support/text.h"

namespace qta::server {
namespace {

static_assert(key_type::backward == keyed::compares_backward &&
              key_type::leading_compression == keyed::counts_leading &&
              key_type::trailing_compression == keyed::counts_trailing);

int bytes_behind_text(bool duplicates) { return 1 + (duplicates ? int{keyed::pointer_size} : 0); }

}  // namespace

KeyDefinition stored_form(const KeyDescription& key) {
  return {key.text_length + bytes_behind_text(key.duplicates), key.type, key.duplicates};
}

// The reverse of stored_form(): a key_length of 15 with duplicates leaves 15 - 5 = 10 for the
// text. A key_length too short for the bytes behind the text gives 0, not a negative number turned
// into a huge size.
std::size_t text_length_of(const KeyedFileHeader& member) {
  return std::max(member.key_length - bytes_behind_text(member.duplicates != 0), 0);
}

// A text that is too long keeps its greater length, so that it equals no key of the file.
std::string stored_key(const KeyedFileHeader& member, std::string_view text, RecordPosition position) {
  std::string key;
  store_key(key, member, text, position);
  return key;
}

void store_key(std::string& key, const KeyedFileHeader& member, std::string_view text,
               RecordPosition position) {
  const std::size_t width = text_length_of(member);
  key.assign(text);
  if (key.size() < width) key.append(width - key.size(), ' ');
  key += static_cast<char>(std::min(text.size(), keyed::longest_key));
  key.resize(member.key_length);
  if (member.duplicates != 0) keyed::set_position_suffix(key, position);
}

std::string text_of_key(const KeyedFileHeader& member, std::string_view key) {
  const std::size_t width = text_length_of(member);
  // The length byte is read as unsigned and capped at the width, so a damaged one cannot claim
  // more than the text's own room. `key` must hold at least width + 1 bytes.
  return std::string(key.substr(0, std::min<std::size_t>(static_cast<unsigned char>(key[width]), width)));
}

}  // namespace qta::server
