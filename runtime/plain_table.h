#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/file_table.h"
#include "server/gate.h"
#include "support/fields.h"

namespace qta {

// A plain file of the table whose records are numbered from 1. Failures throw FileError.
class PlainFile : public OpenFile {
 public:
  PlainFile(Runtime& rt, std::string file_name, std::string file_description,
            int file_mode = open_mode::plain_shared)
      : OpenFile(rt, {std::move(file_name), std::move(file_description), file_mode}) {}

  // In bytes, with what a change that is going on has written.
  std::uint64_t size() const {
    return require(runtime().gate().tsv_files().describe(name), "read " + name).size;
  }

  // Nothing when the file ends before the record does.
  template <DiskRecord Record>
  std::optional<Record> rt_readnum(RecordPosition number) const {
    Record record{};
    const Status status = runtime().gate().tsv_read(handle(), number, writable_bytes_of(record));
    if (failed(status) && size() < std::uint64_t{number} * sizeof record) return std::nullopt;
    check(status, "read");
    return record;
  }

  template <DiskRecord Record>
  void rt_writenum(RecordPosition number, const Record& record) const {
    check(runtime().gate().tsv_write(handle(), number, bytes_of(record)), "write");
  }
};

// All whole records of a small plain file, read without disturbing the open set.
template <DiskRecord Record>
DosResult<std::vector<Record>> read_records(Runtime& rt, std::string_view name) {
  DosResult<std::string> content = read_file(rt.files(), name);
  if (!content) return content.error();
  std::vector<Record> records;
  for (std::string_view rest = *content; rest.size() >= sizeof(Record); rest.remove_prefix(sizeof(Record))) {
    records.push_back(record_from<Record>(rest));
  }
  return records;
}

}  // namespace qta
