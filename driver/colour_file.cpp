/*
 * Finds, replaces and blanks named colour sets in a file of fixed-size records. A read takes in
 * the whole file and cuts one record out of it. Storing, rewriting and erasing go through
 * replace_record, which first holds the file against other writers, then looks the position up by
 * name and writes one record there. No position is kept between calls.
 */
#include "driver/colour_file.h"

#include "driver/service_results.h"

namespace qta::driver {
namespace {

constexpr std::size_t record_size = sizeof(ColourSetRecord);
constexpr int writer_patience_milliseconds = 2000;

enum class WhenMissing { refuse, add };

// Where the first whole record with that name starts.
std::optional<std::size_t> position_of(std::string_view content, std::string_view name) {
  const Text<8> wanted(name);
  // The bound leaves out an incomplete record at the end: with two whole records and five spare
  // bytes, the starts tried are 0 and record_size.
  for (std::size_t position = 0; position + record_size <= content.size(); position += record_size) {
    if (content.substr(position, wanted.size()) == wanted.view()) return position;
  }
  return std::nullopt;
}

// One writer at a time, so that two stations never claim the same free record.
DosResult<FileHandle> open_for_change(Station& station, WhenMissing when_missing) {
  FileSystem& files = station.files();
  for (Backoff backoff(station.clock(), writer_patience_milliseconds);;) {
    auto file = files.open(colour_file_name, {Access::read_write, Sharing::deny_write});
    if (file.error() == DosError::file_not_found && when_missing == WhenMissing::add) {
      file = files.create(colour_file_name, Creation::must_be_new, Sharing::deny_write);
    }
    // Another station may create the file between the failed open and the create here; file_exists
    // then sends the loop round to open what that station made.
    const bool contended =
        file.error() == DosError::sharing_violation || file.error() == DosError::file_exists;
    if (!contended || !backoff.pause()) return file;
  }
}

int replace_record(Station& station, std::string_view name, std::string_view record,
                   WhenMissing when_missing) {
  auto file = open_for_change(station, when_missing);
  if (!file) return error_number(file.error());
  // Read only once the file is held against writers, so that the position found below still fits
  // when the record is written.
  const auto content = read_file(station.files(), colour_file_name);
  if (!content) return error_number(content.error());

  auto position = position_of(*content, name);
  if (!position) {
    if (when_missing == WhenMissing::refuse) return colour_result::not_found;
    // Rounding down keeps the records aligned: an incomplete record at the end is overwritten
    // instead of shifting the new one.
    position = position_of(*content, "").value_or(content->size() / record_size * record_size);
  }
  if (const DosError error = (*file)->write_at(*position, record); failed(error)) return error_number(error);
  return error_number((*file)->close());
}

}  // namespace

int read_colour_set(Station& station, std::string_view name, ColourTable& table) {
  const auto content = read_file(station.files(), colour_file_name);
  if (!content) return error_number(content.error());
  const auto position = position_of(*content, name);
  if (!position) return colour_result::not_found;
  table = record_from<ColourSetRecord>(std::string_view(*content).substr(*position)).table();
  return service_ok;
}

int rewrite_colour_set(Station& station, std::string_view name, const ColourTable& table) {
  return replace_record(station, name, bytes_of(ColourSetRecord::of(name, table)), WhenMissing::refuse);
}

int store_colour_set(Station& station, std::string_view name, const ColourTable& table) {
  return replace_record(station, name, bytes_of(ColourSetRecord::of(name, table)), WhenMissing::add);
}

int erase_colour_set(Station& station, std::string_view name) {
  // Blanks the record in place, so the sets behind it keep their positions.
  return replace_record(station, name, blanks(record_size), WhenMissing::refuse);
}

}  // namespace qta::driver
