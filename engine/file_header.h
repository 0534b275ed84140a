#pragma once

#include <cstdint>

#include "support/fields.h"

namespace qta {

// A byte offset from the start of a keyed file. As a pointer, 0 means "none".
using FilePosition = std::uint32_t;

// The bits of the engine's open mode.
namespace open_mode {
inline constexpr int shared = 1;
inline constexpr int permanent = 2;  // never closed to save handles
inline constexpr int variable_length = 4;
inline constexpr int read_only = 8;
}  // namespace open_mode

enum class KeyedFileType : std::int16_t { fixed_data = 0, index = 1, variable_data = 2 };

// What an index member is created with. The length is the stored one, position suffix included.
struct KeyDefinition {
  int length = 0;
  int type = 0;
  bool duplicates = false;
};

// Starts every keyed file. An index has one more for each additional member, right behind the first;
// those describe only their key and root.
struct KeyedFileHeader {
  Int16 format_stamp;               //  0
  UInt16 node_size;                 //  2
  UInt16 record_length;             //  4
  UInt16 extend_step;               //  6
  Int16 open_mode;                  //  8 of the last open for writing
  Stored<KeyedFileType> file_type;  // 10
  Zeros<4> reserved_12;             // 12
  std::uint8_t update_flag = 0;     // 16
  std::uint8_t key_type = 0;        // 17
  std::uint8_t duplicates = 0;      // 18
  Zeros<1> reserved_19;             // 19
  UInt32 active_records;            // 20
  UInt32 free_head;                 // 24
  UInt32 logical_end;               // 28 the last byte in use
  UInt32 physical_end;              // 32 the last byte allocated
  Zeros<4> reserved_36;             // 36
  UInt32 root_node;                 // 40
  Zeros<6> reserved_44;             // 44
  Int16 leaf_bytes;                 // 50 a leaf with more entry bytes splits
  UInt16 node_space;                // 52
  Int16 leaf_keys;                  // 54 the last of these slots holds the high key
  Int16 node_keys;                  // 56
  Int16 key_length;                 // 58
  Int16 member_count;               // 60 additional members
  Int16 member_number;              // 62
};
static_assert(sizeof(KeyedFileHeader) == 64);

namespace keyed {

inline constexpr int node_page_size = 128;
inline constexpr int most_additional_members = 31;
// The first byte of a free record, and of a slot that was allocated ahead.
inline constexpr char free_mark = '\xFF';

// The bytes in front of a data file's first record: the header, then room for the programs' own values.
FilePosition header_slot_size(int record_length);

// The headers of new files, and the checks of old ones. They throw Failure.
KeyedFileHeader new_data_header(int record_length, int extend_step, int mode, int node_size);
KeyedFileHeader new_index_header(const KeyDefinition& key, int additional_members, int extend_step, int mode,
                                 int node_size);
KeyedFileHeader new_member_header(const KeyDefinition& key, int member_number, int node_size);
void check_host_header(const KeyedFileHeader& header, int largest_node_size);
void check_key_description(const KeyedFileHeader& member, int node_size);

}  // namespace keyed
}  // namespace qta
