#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addon/dictionary/dd_record.h"
#include "platform/station.h"

namespace qta::addon {

inline const std::string master_dictionary_name = "ddmaster.dat";

// The .idx that belongs to a .dat.
std::string index_name_of(std::string_view record_name);

// A record file and its index, shared with other programs. Readers take no locks. Damage found
// in either file is an internal error.
class Dictionary {
 public:
  Dictionary(Station& station, std::string record_name)
      : station_(station), record_name_(std::move(record_name)) {}

  const std::string& record_name() const { return record_name_; }
  std::string index_name() const { return index_name_of(record_name_); }

  // Where the record file does not open, ZRDD goes in front of its name, for good, and that is tried.
  DosError locate_and_open_records();
  DosError open_index();
  // Lets go of both files, as replacing them requires, and takes them up again, with the writer's mark
  // where this program has it.
  void close();
  void reopen();

  // Marks this program as the one that changes the dictionary, which a second such program then finds.
  // False when another program has the mark.
  [[nodiscard]] bool mark_as_writer();
  // Takes both files up again so that no other program can open them, as replacing them requires: false,
  // with the files open as before, when another program has one of them open. A missing index counts as
  // free. It lasts until the next close() or reopen().
  [[nodiscard]] bool keep_to_itself();

  // The records whose keys start with the text, in index order, void procedures among them.
  // `module` is code 1 of the internal error for an unreadable index.
  std::vector<StoredRecord> ddfetch(std::string_view text, int module);
  // Reads the record file from its start.
  ByteReader reader() { return {*records_, IE_DDIO}; }

  // Adds all the records or, with an internal error, none. Programs that append at once take turns.
  void ddappend(const std::vector<DdRecord>& records);

  // A name in the dictionary's directory.
  std::string ddpath(std::string_view name) const;
  // Where a procedure's file is; nothing when its record points outside the dictionary's directory.
  std::optional<std::string> procedure_path(const ProcRecord& procedure) const;

 private:
  DosError open(FileHandle& handle, const std::string& name);
  DosError open_alone(FileHandle& handle, const std::string& name);
  bool take_writer_mark();

  Station& station_;
  std::string record_name_;
  FileHandle records_;
  FileHandle index_;
  bool writer_ = false;
};

}  // namespace qta::addon
