#pragma once

#include <optional>
#include <vector>

#include "engine/engine.h"
#include "server/gate.h"

namespace qta::server {

// One entry of the set: a plain file, or a keyed data file, an index, or both. A closed entry has none.
struct SetFile {
  FileHandle plain;
  std::optional<int> data;   // the engine's number
  std::optional<int> index;  // the engine's number for key number 1
  RecordPosition record_length = 0;
  int key_count = 0;

  bool is_open() const { return plain || data || index; }
  bool is_record_position(RecordPosition position) const { return data && position % record_length == 0; }
};

// The files that the running program has open through the gate.
class FileSet {
 public:
  FileSet(FileSystem& files, KeyedFileEngine& engine) : files_(files), engine_(engine) {}

  Status open(const std::vector<SetEntry>& entries, std::vector<int>& numbers, int& failing_entry);
  Status close_all();
  Status close(SetFile& file);
  Status sync(const SetFile& file);

  // Null for a number outside the set and for a closed entry.
  SetFile* find(int number);
  // The first of the engine's numbers that the set does not use.
  int free_engine_number() const { return free_engine_number_; }

 private:
  Status open_plain(const SetEntry& entry, SetFile& file);
  Status open_keyed(const SetEntry& entry, SetFile& file);
  Status open_in_engine(const std::string& name, int mode, KeyedFileType type, std::optional<int>& number);

  FileSystem& files_;
  KeyedFileEngine& engine_;
  std::vector<SetFile> set_;
  int free_engine_number_ = 0;
};

}  // namespace qta::server
