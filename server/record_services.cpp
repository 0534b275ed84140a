/*
 * Carries out the gate's reads, writes, additions and deletions of single records, and turns the
 * engine's errors into Status values. Reading and writing take two paths: a plain file is
 * addressed by record number and buffer length, a keyed data file by a position that the engine
 * understands. The other services answer ST_NOTOPEN when the file has no keyed data part.
 */
#include "server/record_services.h"

namespace qta::server {
namespace {

// A failed seek, read or write becomes ST_LOCKED, because a region held by another station shows
// itself in the same way.
Status transfer_status(KeyedError error) {
  if (!failed(error)) return ST_OK;
  if (error == KE_ZEROREC) return ST_BADARG;
  return error == KE_SEEK || error == KE_READ || error == KE_WRITE ? ST_LOCKED : ST_ERROR;
}

// A buffer may be longer than the record but never shorter.
bool suits_keyed_record(const SetFile& file, RecordPosition position, std::size_t buffer_size) {
  return file.is_record_position(position) && buffer_size >= file.record_length;
}

// Numbers start at 1 and the caller's buffer sets the record length: record 3 with a buffer of 128
// bytes starts at offset 256. Number 0 would wrap around, so callers refuse it first.
std::uint64_t plain_offset(RecordPosition number, std::size_t record_length) {
  return std::uint64_t{number - 1} * record_length;
}

}  // namespace

Status read_record(KeyedFileEngine& engine, const SetFile& file, RecordPosition position,
                   std::span<char> buffer) {
  if (position == 0) return ST_BADARG;
  if (file.plain) {
    // A read that stops short at the end of the file is answered like a failed one.
    const auto count = file.plain->read_at(plain_offset(position, buffer.size()), buffer);
    return count && *count == buffer.size() ? ST_OK : ST_LOCKED;
  }
  if (!suits_keyed_record(file, position, buffer.size())) return ST_BADARG;
  return transfer_status(engine.kfreadrec(*file.data, position, buffer));
}

Status write_record(KeyedFileEngine& engine, const SetFile& file, RecordPosition position,
                    std::string_view buffer) {
  if (position == 0) return ST_BADARG;
  if (file.plain)
    return failed(file.plain->write_at(plain_offset(position, buffer.size()), buffer)) ? ST_LOCKED : ST_OK;
  if (!suits_keyed_record(file, position, buffer.size())) return ST_BADARG;
  return transfer_status(engine.kfwriterec(*file.data, position, buffer));
}

Status add_record(KeyedFileEngine& engine, const SetFile& file, std::string_view record,
                  RecordPosition& position) {
  position = 0;
  if (!file.data) return ST_NOTOPEN;
  if (record.size() < file.record_length) return ST_BADARG;

  position = engine.kfaddrec(*file.data, record);
  const Status status = transfer_status(engine.last_error());
  // These two errors speak of the file itself and stay ST_ERROR; other failures that
  // transfer_status does not single out mean here that no record was allocated.
  const bool broken_file = engine.last_error() == KE_NOTFREE || engine.last_error() == KE_DAMAGED;
  return status == ST_ERROR && !broken_file ? ST_NOREC : status;
}

Status delete_record(KeyedFileEngine& engine, const SetFile& file, RecordPosition position) {
  if (!file.data) return ST_NOTOPEN;
  if (position == 0 || !file.is_record_position(position)) return ST_BADARG;
  return failed(engine.kfdelrec(*file.data, position)) ? ST_ERROR : ST_OK;
}

Status describe_file(KeyedFileEngine& engine, const SetFile& file, FileInfo& info) {
  if (!file.data) return ST_NOTOPEN;
  KeyedFileHeader header;
  if (failed(engine.kfheader(*file.data, header))) return ST_ERROR;

  const int record_length = static_cast<int>(file.record_length);
  // The end is the offset of the last byte, so the size is one more, widened first so that the
  // addition cannot wrap. With an end of 699, a header slot of 200 and records of 100, the result
  // is 500 / 100 = 5 slots.
  const std::uint64_t allocated = std::uint64_t{header.physical_end} + 1;
  const std::uint64_t header_slot = keyed::header_slot_size(record_length);
  const std::uint64_t slots = allocated > header_slot ? (allocated - header_slot) / file.record_length : 0;
  info = {static_cast<std::uint32_t>(slots), header.active_records, record_length};
  return ST_OK;
}

}  // namespace qta::server
