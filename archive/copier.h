#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/operator.h"
#include "platform/file_system.h"

namespace qta::archive {

// An open file with the full path that messages name it by.
struct NamedFile {
  std::string path;
  FileHandle file;

  // For reading, shared with everybody.
  static NamedFile open(FileSystem& files, const std::string& path);

  std::uint64_t size() const;
  DateTime modified() const;
  void write_at(std::uint64_t offset, std::string_view bytes) const;
  // Gives it the time, syncs it and closes it.
  void finish(const DateTime& modified);
};

// Moves bytes from file to file in large blocks, open to interruption between them: in the host where it can
// copy between the two files, else through memory.
class Copier {
 public:
  explicit Copier(Operator& person);

  // A source that ends before `length` bytes are read is an error.
  void copy(const NamedFile& source, std::uint64_t from, const NamedFile& target, std::uint64_t to,
            std::uint64_t length);

 private:
  Operator& person_;
  std::vector<char> buffer_;
};

// A copy gets the attributes of its source when that has any; otherwise it stays as new files are.
void pass_on_attributes(FileSystem& files, const std::string& path, Attributes attributes);

}  // namespace qta::archive
