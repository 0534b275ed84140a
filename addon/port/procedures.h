#pragma once

#include <optional>
#include <string>
#include <vector>

#include "addon/dictionary/dictionary.h"
#include "addon/library/work_file.h"

// Moving stored procedures between a dictionary and a transfer directory. A failure is an
// internal error, and leaves no record without its file and no file half written.

namespace qta::addon {

// Lists the procedures of a transfer directory: P records without an index or an end mark.
inline const std::string transfer_file_name = "zrprocs.dat";

// "0001-MONTHLY SALES"
std::string procentry(const ProcRecord& procedure);

std::vector<ProcRecord> live_procedures(Dictionary& dictionary);
// The dictionary's live procedure with the same view number and name.
std::optional<ProcRecord> findproc(Dictionary& dictionary, const ProcRecord& like);
// Empty when the directory has no transfer file.
std::vector<ProcRecord> transferred_procedures(FileSystem& files, const std::string& directory);

// Writes a directory's transfer file, a procedure at a time. The old one stays until finish().
class ProcedureExport {
 public:
  ProcedureExport(Station& station, Dictionary& dictionary, std::string directory);

  void add(const ProcRecord& procedure);
  void finish();

 private:
  Station& station_;
  Dictionary& dictionary_;
  std::string directory_;
  WorkFile list_;
  ByteWriter writer_;
  std::vector<WorkFile> copies_;
};

// `procedure` is a record of the directory's transfer file.
void addproc(Station& station, Dictionary& dictionary, const std::string& directory,
             const ProcRecord& procedure);
void replace_procedure(Station& station, Dictionary& dictionary, const std::string& directory,
                       const ProcRecord& procedure, const ProcRecord& existing);

}  // namespace qta::addon
