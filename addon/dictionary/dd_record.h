#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addon/library/byte_stream.h"
#include "support/fields.h"

// The records of a dictionary's .dat file. Each is a type letter, a fixed part, for some types
// counted lists, and CR LF. Numbers are decimal text. An end mark in place of a letter ends the data.

namespace qta::addon {

struct FileRecord {
  char letter = 'F';  //  0
  Text<4> file_no;    //  1
  Text<5> number;     //  5
  Text<2> file_kind;  // 10
  Text<31> unused_a;  // 12
  Text<4> data_row;   // 43
  Text<10> unused_b;  // 47
  Text<75> path;      // 57
};
static_assert(sizeof(FileRecord) == 132);

// Followed by list A, list B and the trailer.
struct FieldRecord {
  char letter = 'D';           //  0
  Text<21> name;               //  1
  Text<4> file_no;             // 22
  Text<2> zeros{"00"};         // 26
  Text<2> data_type;           // 28
  Text<5> position;            // 30
  Text<4> width;               // 35
  Text<2> decimals;            // 39
  Text<3> unused_a;            // 41
  char date_style = ' ';       // 44
  Text<6> unused_b;            // 45
  Text<2> list_a_count{"00"};  // 51
  Text<2> list_b_count{"00"};  // 53
};
static_assert(sizeof(FieldRecord) == 55);

// The four trailer fields of a FieldRecord as they read when the line ends before them.
inline constexpr std::string_view default_trailer = "9990000000000";

// Followed by its file numbers, four digits each.
struct ViewRecord {
  char letter = 'V';   //  0
  Text<30> name;       //  1
  Text<1> unused_a;    // 31
  Text<4> view_no;     // 32
  Text<4> unused_b;    // 36
  Text<4> file_count;  // 40
};
static_assert(sizeof(ViewRecord) == 44);

struct ProcRecord {
  char letter = 'P';   //  0 or void_procedure
  Text<4> view_no;     //  1
  Text<30> name;       //  5
  Text<1> unused;      // 35
  Text<75> file_name;  // 36
};
static_assert(sizeof(ProcRecord) == 111);

inline constexpr char void_procedure = 'X';

// A record of any type, with whatever this code does not understand kept as it was read.
struct DdRecord {
  std::string fixed;  // with the letter
  std::string lists;

  template <DiskRecord Record>
  static DdRecord of(const Record& record, std::string_view lists = "") {
    return {std::string(bytes_of(record)), std::string(lists)};
  }
  template <DiskRecord Record>
  Record as() const {
    return record_from<Record>(fixed);
  }
  char letter() const { return fixed.front(); }
};

struct StoredRecord : DdRecord {
  std::uint32_t offset = 0;  // of the letter
};

// Nothing at the end of the data. A cut-off record or an unknown letter is an internal error.
std::optional<StoredRecord> Read_Dd(ByteReader& reader);
// The record as the file holds it, with its line end.
std::string ddwrite(const DdRecord& record);

// Six characters: the letter (P for a void procedure) and the record's file or view number.
std::string ddkey(const DdRecord& record);
// The key that all records of this type and number have.
std::string ddkey(char letter, std::string_view number);

}  // namespace qta::addon
