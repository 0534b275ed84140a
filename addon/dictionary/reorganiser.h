#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "addon/dictionary/dd_index.h"
#include "addon/dictionary/dictionary.h"
#include "addon/library/work_file.h"

namespace qta::addon {

struct DeletionLogEntry {
  Int32 record_offset;
  Int32 replacement_offset;  // in ddwork.1, or no_replacement
};
static_assert(sizeof(DeletionLogEntry) == 8);

inline constexpr std::int32_t no_replacement = -1;

// Takes records out of a dictionary: they are logged in dddels.1, and stay where they are until
// ddreorg rewrites both of the dictionary's files. The log and ddwork.1 lie in the current
// directory for as long as this object lives, which keeps a second one out of it.
class Reorganiser {
 public:
  // `sort_directory` is a prefix for the sort's work file.
  Reorganiser(Station& station, Dictionary& dictionary, std::string sort_directory);

  // Whether another program holds the log or ddwork.1 of the current directory, and would keep this one
  // from being made.
  static bool work_files_are_held(FileSystem& files);

  void log(std::uint32_t record_offset, std::int32_t replacement_offset = no_replacement);
  // Logs every record of this type and number. Procedures take their files with them.
  void ddmarkkey(char letter, std::string_view number);
  // The new version of a logged record goes here.
  File& work_file() { return work_.file(); }

  // Applies the log, drops void procedures, adds `additions` and rebuilds the index, which need not
  // be open. The record file changes in one step or not at all. No other program may have it open.
  void ddreorg(const std::vector<DdRecord>& additions = {});

 private:
  std::map<std::uint32_t, std::int32_t> read_log();
  DdRecord replacement_at(std::int32_t offset);
  WorkFile write_records(const std::vector<DdRecord>& additions, IndexBuilder& index);
  void put_in_place(WorkFile& records, WorkFile& index);

  FileSystem& files_;
  Dictionary& dictionary_;
  std::string sort_directory_;
  WorkFile work_;
  WorkFile log_;
  std::uint64_t log_size_ = 0;
  std::vector<std::string> procedure_files_;
};

}  // namespace qta::addon
