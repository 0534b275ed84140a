/*
 * Reads dictionary records from a byte stream, turns them back into file text and derives their
 * index keys, all from one table of record types. Read_Dd finds the start of a record, looks up
 * its letter and takes one of two paths: a type that ends in a trimmed text is read as a line and
 * padded to its full length, any other by byte counts. ddwrite consults the same table to drop
 * that padding again.
 */
#include "addon/dictionary/dd_record.h"

#include <algorithm>

#include "addon/library/file_access.h"

namespace qta::addon {
namespace {

constexpr std::size_t key_length = 6;

// Says where a fixed part holds the decimal count of a list and how many bytes each item takes. An
// unused slot has an item size of 0 and so reads nothing.
struct ListCount {
  std::size_t position = 0;
  std::size_t digits = 0;
  std::size_t item_size = 0;
};

struct RecordType {
  char letter;
  std::size_t length;  // of the fixed part, with the letter
  std::size_t key_position;
  std::size_t key_digits = 4;
  // A line ends in a text that starts here and is stored without its trailing blanks; 0 for other records.
  std::size_t last_text = 0;
  ListCount lists[2] = {};
};

constexpr RecordType record_types[] = {
    {.letter = 'F', .length = sizeof(FileRecord), .key_position = 1, .last_text = 57},
    {.letter = 'R', .length = 31, .key_position = 1},
    {.letter = 'K', .length = 122, .key_position = 1, .last_text = 47},
    {.letter = 'D', .length = sizeof(FieldRecord), .key_position = 22, .lists = {{51, 2, 1}, {53, 2, 1}}},
    {.letter = 'U', .length = 31, .key_position = 21, .key_digits = 5, .lists = {{27, 4, 4}}},
    {.letter = 'V', .length = sizeof(ViewRecord), .key_position = 32, .lists = {{40, 4, 4}}},
    {.letter = 'L', .length = 69, .key_position = 1, .lists = {{67, 2, 1}}},
    {.letter = 'P', .length = sizeof(ProcRecord), .key_position = 1, .last_text = 36},
};

const RecordType& type_of(char letter) {
  for (const RecordType& type : record_types) {
    // A void procedure shares the layout of 'P' and, through type.letter, its key; its own letter
    // stays in the record's fixed part.
    if (type.letter == (letter == void_procedure ? 'P' : letter)) return type;
  }
  interror(IE_DDTYPE, static_cast<unsigned char>(letter));
}

bool at_line_end(ByteReader& reader) {
  const std::string_view next = reader.peek(1);
  return next.empty() || next[0] == '\r' || next[0] == '\n' || next[0] == end_mark;
}

// The line may end before any of the four fields, and the default then supplies the rest: after
// "12345" it is taken from its sixth character on.
std::string read_trailer(ByteReader& reader) {
  std::string trailer;
  for (const std::size_t width : {3, 2, 4, 4}) {
    if (at_line_end(reader)) break;
    trailer += reader.read(width);
  }
  return trailer.append(default_trailer.substr(trailer.size()));
}

// A fixed part is text: a line end in it means that the record is short and has run into the next.
std::string read_fixed_part(ByteReader& reader, const RecordType& type) {
  std::string fixed = reader.read(type.length);
  if (contains(fixed, line_end) || fixed.back() == end_mark) interror(IE_DDIO, RC_SHORTREAD);
  return fixed;
}

DdRecord read_counted(ByteReader& reader, const RecordType& type) {
  DdRecord record{read_fixed_part(reader, type)};
  for (const ListCount& list : type.lists) {
    // A 'U' record with "0003" at position 27 has 3 * 4 = 12 bytes of list behind its fixed part.
    const int count = leading_number(slice(record.fixed, list.position, list.digits));
    if (count < 0) interror(IE_DDIO, RC_SHORTREAD);
    record.lists += reader.read(count * list.item_size);
  }
  if (type.letter == 'D') record.lists += read_trailer(reader);
  reader.skipeol();
  return record;
}

DdRecord read_line(ByteReader& reader, const RecordType& type) {
  const std::string letter = reader.read(1);
  const auto line = reader.readline(type.length);
  if (!line) interror(IE_DDIO, RC_SHORTREAD);
  // A 'P' line with an 8-character file name has 36 + 8 = 44 characters and is padded to 111, so
  // that every field can be taken by position.
  return {padded(letter + *line, type.length)};
}

}  // namespace

std::optional<StoredRecord> Read_Dd(ByteReader& reader) {
  while (reader.peek(1) == "\r" || reader.peek(1) == "\n") reader.skip(1);
  // Line ends were skipped just above, so this can only be an end mark or the end of the file.
  if (at_line_end(reader)) return std::nullopt;
  // Taken after the skipping and before the read, because a later seek to this offset must land on
  // the letter.
  const auto offset = static_cast<std::uint32_t>(reader.position());
  const RecordType& type = type_of(reader.peek(1)[0]);
  return StoredRecord{type.last_text != 0 ? read_line(reader, type) : read_counted(reader, type), offset};
}

std::string ddwrite(const DdRecord& record) {
  const RecordType& type = type_of(record.letter());
  // The trimming must not eat into the fields before the text: an 'F' record keeps 57 characters
  // with a blank path and 62 with a path of five.
  const std::size_t length =
      type.last_text != 0 ? std::max(type.last_text, trimmed_right(record.fixed).size()) : type.length;
  return padded(record.fixed, length).append(record.lists).append(line_end);
}

std::string ddkey(const DdRecord& record) {
  const RecordType& type = type_of(record.letter());
  return ddkey(type.letter, slice(record.fixed, type.key_position, type.key_digits));
}

// Zeros fill the gap after the letter: 'D' with "0012" gives "D00012". The number may have at most
// five characters, since the subtraction is unsigned.
std::string ddkey(char letter, std::string_view number) {
  return letter + std::string(key_length - 1 - number.size(), '0').append(number);
}

}  // namespace qta::addon
