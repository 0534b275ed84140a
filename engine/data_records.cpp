#include "engine/data_records.h"

#include <bit>
#include <optional>

namespace qta::keyed {
namespace {

// How a free record begins. A record in use may begin in the same way.
struct FreeLink {
  char mark = free_mark;  // 0
  UInt32 next;            // 1
};
static_assert(sizeof(FreeLink) == 5);

bool is_record(const KeyedFile& file, FilePosition position) {
  return position >= header_slot_size(static_cast<int>(file.item_size())) &&
         position % file.item_size() == 0 && position <= file.header().logical_end;
}

// Where the chain goes on from a record; nothing when the record cannot be a free one.
std::optional<FilePosition> next_free(KeyedFile& file, FilePosition position) {
  if (!is_record(file, position)) return std::nullopt;
  FreeLink link;
  file.read(position, writable_bytes_of(link));
  const bool sound =
      link.mark == free_mark && link.next != position && (link.next == 0 || is_record(file, link.next));
  return sound ? std::optional(link.next.value()) : std::nullopt;
}

bool on_free_chain(KeyedFile& file, FilePosition position) {
  if (position == file.header().free_head) return true;
  if (!next_free(file, position)) return false;

  // A circle shows when the walk meets a landmark, which is moved ahead at ever greater distances.
  FilePosition landmark = 0;
  std::uint32_t steps = 0;
  for (FilePosition link = file.header().free_head; link != 0;) {
    if (link == position) return true;
    const auto next = next_free(file, link);
    require(next && link != landmark, KE_NOTFREE);
    if (std::has_single_bit(++steps)) landmark = link;
    link = *next;
  }
  return false;
}

// Another station may have added the record since the header was last read.
void check_position(KeyedFile& file, FilePosition position) {
  require(position >= sizeof(KeyedFileHeader), KE_ZEROREC);
  if (position <= file.header().logical_end) return;
  const ReadLatch latch(file);
  file.refresh_headers();
  require(position <= file.header().logical_end, KE_PASTEND);
}

// For a record that could not be filled. The failure that led here is the one to report.
void give_back(KeyedFile& file, FilePosition position) {
  try {
    release_record(file, position);
  } catch (const Failure&) {
    static_cast<void>(file.unlock(position));
  }
}

// The caller holds the header lock.
FilePosition take_record(KeyedFile& file) {
  KeyedFileHeader header = file.header();
  FilePosition position = header.free_head;
  if (position != 0) {
    const auto next = next_free(file, position);
    require(next.has_value(), KE_NOTFREE);
    header.free_head = *next;
  } else {
    std::string unused(file.item_size(), '\0');
    unused.front() = free_mark;
    position = file.append(header, unused);
  }
  header.active_records += 1;

  ItemLock record_lock(file, position);
  file.write_header(header);
  record_lock.keep();
  return position;
}

}  // namespace

FilePosition allocate_record(KeyedFile& file) {
  const HeaderLock header_lock(file);
  return take_record(file);
}

// A record at the end is filled before the header knows of it. A free one holds a link of the chain, and
// can be filled only once the header no longer leads to it.
FilePosition store_record(KeyedFile& file, std::string_view buffer) {
  require(buffer.size() >= file.item_size(), KE_NULLBUF);
  const std::string_view record = buffer.substr(0, file.item_size());
  const HeaderLock header_lock(file);
  if (file.header().free_head == 0) {
    KeyedFileHeader header = file.header();
    const FilePosition position = file.append(header, record);
    header.active_records += 1;
    file.write_header(header);
    return position;
  }

  const FilePosition position = take_record(file);
  try {
    file.write(position, record);
  } catch (const Failure&) {
    give_back(file, position);
    throw;
  }
  static_cast<void>(file.unlock(position));
  return position;
}

void release_record(KeyedFile& file, FilePosition position) {
  check_position(file, position);
  const HeaderLock header_lock(file);
  require(is_record(file, position), KE_ZEROREC);
  require(!on_free_chain(file, position), KE_FREED);

  KeyedFileHeader header = file.header();
  FreeLink link;
  link.next = header.free_head.value();
  file.write(position, bytes_of(link));
  header.free_head = position;
  if (header.active_records > 0) header.active_records -= 1;
  file.write_header(header);
  // Before the header lock goes, or the next station to allocate would find the record locked.
  static_cast<void>(file.unlock(position));
}

void read_record(KeyedFile& file, FilePosition position, std::span<char> buffer) {
  check_position(file, position);
  require(buffer.size() >= file.item_size(), KE_NULLBUF);
  const ReadLatch latch(file);
  file.read(position, buffer.first(file.item_size()));
}

void write_record(KeyedFile& file, FilePosition position, std::string_view buffer) {
  check_position(file, position);
  require(buffer.size() >= file.item_size(), KE_NULLBUF);
  file.write(position, buffer.substr(0, file.item_size()));
}

}  // namespace qta::keyed
