#include "engine/file_header.h"

#include <limits>

#include "engine/errors.h"
#include "engine/key_layout.h"

namespace qta::keyed {
namespace {

constexpr std::int16_t format_stamp = 97;
constexpr int damaged_flag = 99;
constexpr int least_header_slot = 128;
constexpr int shortest_record = 1 + pointer_size;  // what a free record holds
constexpr int least_node_keys = 3;
constexpr KeyDefinition variable_length_key{.length = 6, .duplicates = true};

FilePosition rounded_up(std::size_t size, std::size_t unit) {
  return static_cast<FilePosition>((size + unit - 1) / unit * unit);
}

bool known_key_type(int type) {
  return (type & ~(compares_backward | counts_leading | counts_trailing)) == 0;
}

bool possible_key_length(int length, bool duplicates) {
  return length >= (duplicates ? int{pointer_size} : 1) && length <= int{longest_key};
}

void describe_key(KeyedFileHeader& header, const KeyDefinition& key, int node_size) {
  require(key.length > 0, KE_KEYLEN);
  const int space = node_size - int{node_header_size};
  const int entry = key.length + ((key.type & counts_leading) != 0) + ((key.type & counts_trailing) != 0);
  const int entry_with_pointer = entry + int{pointer_size};
  const int node_keys = space / entry_with_pointer;
  require(node_keys >= least_node_keys, KE_KEYTOOLONG);
  require(possible_key_length(key.length, key.duplicates), KE_KEYLEN);
  require(known_key_type(key.type), KE_KEYTYPE);

  const int leaf_keys = key.duplicates ? space / entry : node_keys;
  header.node_size = static_cast<std::uint16_t>(node_size);
  header.node_space = static_cast<std::uint16_t>(space);
  header.node_keys = static_cast<std::int16_t>(node_keys);
  header.leaf_keys = static_cast<std::int16_t>(leaf_keys);
  header.leaf_bytes =
      static_cast<std::int16_t>(leaf_keys * (key.duplicates ? entry : entry_with_pointer) - entry);
  header.key_length = static_cast<std::int16_t>(key.length);
  header.key_type = static_cast<std::uint8_t>(key.type);
  header.duplicates = key.duplicates ? 1 : 0;
}

KeyedFileHeader new_header(KeyedFileType type, int extend_step, int mode, FilePosition last_byte) {
  KeyedFileHeader header;
  header.format_stamp = format_stamp;
  header.file_type = type;
  header.extend_step = static_cast<std::uint16_t>(extend_step);
  header.open_mode = static_cast<std::int16_t>(mode);
  header.logical_end = last_byte;
  header.physical_end = last_byte;
  return header;
}

}  // namespace

FilePosition header_slot_size(int record_length) { return rounded_up(least_header_slot, record_length); }

KeyedFileHeader new_data_header(int record_length, int extend_step, int mode, int node_size) {
  require(record_length >= shortest_record && record_length <= std::numeric_limits<std::uint16_t>::max(),
          KE_RECLEN);
  KeyedFileHeader header;
  if ((mode & open_mode::variable_length) != 0) {
    header = new_header(KeyedFileType::variable_data, extend_step, mode, node_size - 1);
    describe_key(header, variable_length_key, node_size);
  } else {
    header = new_header(KeyedFileType::fixed_data, extend_step, mode, header_slot_size(record_length) - 1);
  }
  header.record_length = static_cast<std::uint16_t>(record_length);
  header.duplicates = 1;
  return header;
}

KeyedFileHeader new_index_header(const KeyDefinition& key, int additional_members, int extend_step, int mode,
                                 int node_size) {
  const FilePosition header_area = rounded_up((additional_members + 1) * sizeof(KeyedFileHeader), node_size);
  KeyedFileHeader header = new_header(KeyedFileType::index, extend_step, mode, header_area - 1);
  describe_key(header, key, node_size);
  header.member_count = static_cast<std::int16_t>(additional_members);
  return header;
}

KeyedFileHeader new_member_header(const KeyDefinition& key, int member_number, int node_size) {
  constexpr int see_host = -1;
  KeyedFileHeader header = new_header(KeyedFileType::index, see_host, see_host, see_host);
  describe_key(header, key, node_size);
  header.member_count = see_host;
  header.member_number = static_cast<std::int16_t>(member_number);
  return header;
}

void check_host_header(const KeyedFileHeader& header, int largest_node_size) {
  const KeyedFileType type = header.file_type;
  require(type >= KeyedFileType::fixed_data && type <= KeyedFileType::variable_data, KE_FILETYPE);
  require(header.node_size <= largest_node_size, KE_NODESIZE);
  require(header.format_stamp == format_stamp, KE_STAMP);
  require(header.key_length <= int{longest_key}, KE_KEYLEN);
  require(header.update_flag != damaged_flag, KE_DAMAGED);
  const int most_members = type == KeyedFileType::index ? most_additional_members : 0;
  require(header.member_count >= 0 && header.member_count <= most_members && header.member_number == 0,
          KE_MEMBER);
  require(header.update_flag == 0, KE_INUPDATE);
  require(known_key_type(header.key_type), KE_KEYTYPE);
  if (type == KeyedFileType::fixed_data) require(header.record_length >= shortest_record, KE_DAMAGED);
}

// The sizes need not be those that we would choose, as long as nothing can leave its node.
void check_key_description(const KeyedFileHeader& member, int node_size) {
  require(possible_key_length(member.key_length, member.duplicates != 0), KE_KEYLEN);
  require(known_key_type(member.key_type), KE_KEYTYPE);
  require(member.leaf_keys >= least_node_keys && member.leaf_bytes > 0, KE_DAMAGED);
  const KeyLayout layout(member, node_size);
  require(layout.leaf_limit >= 2 * layout.entry_size && layout.leaf_limit <= layout.high_key_offset &&
              node_header_size + layout.high_key_offset + layout.key_length <= layout.node_size,
          KE_DAMAGED);
}

}  // namespace qta::keyed
