#pragma once

#include <string>

#include "archive/copier.h"

namespace qta::archive {

// A file's new content, written beside it under a temporary name. The file itself is untouched until
// commit(); without that, the new content is removed again.
class Replacement {
 public:
  // Makes the directories that lead to the full path.
  Replacement(FileSystem& files, const std::string& path);
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // Under the name of the file that it is to replace.
  const NamedFile& content() const { return content_; }
  void commit(const DateTime& modified);

 private:
  FileSystem& files_;
  NamedFile content_;
  std::string temporary_path_;  // empty once committed
};

}  // namespace qta::archive
