#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/command_line.h"
#include "archive/operator.h"
#include "archive/paths.h"

namespace qta::archive {

// Which files a command line means: those of its own path, or those of the entries of list-file groups.
class Selection {
 public:
  struct File {
    std::string path;
    DirectoryEntry entry;
  };

  // Reads the list file, if there is one. Its name and its groups are seen from the directory of `base`.
  Selection(FileSystem& files, const FileSpec& base, const Switches& switches);

  // The files that are there now, in directory order, each once. A required entry that matches none
  // ends the run with "File ... not found for <purpose>".
  std::vector<File> gather(Operator& person, std::string_view purpose) const;

  // Whether a full path is meant, be there such a file or not.
  bool includes(const std::string& path) const;

 private:
  struct Wanted {
    FileSpec spec;
    std::optional<std::string> required_by;  // the list file's line
  };

  void add_group(const ListFile& list, const std::string& list_path, const GroupReference& group);
  void walk(Operator& person, const FileSpec& spec, std::vector<File>& found) const;

  FileSystem& files_;
  FileSpec base_;
  bool subdirectories_;
  std::vector<Wanted> wanted_;
};

// False when somebody has written the file since it was gathered, as far as its size and time tell.
bool is_unchanged(FileSystem& files, const Selection::File& file);

// The entries that match, with hidden and system files; none is no error.
std::vector<DirectoryEntry> find_files(FileSystem& files, const FileSpec& spec,
                                       Attributes also = hidden_or_system);

}  // namespace qta::archive
