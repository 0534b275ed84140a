#pragma once

#include <string>

#include "archive/copier.h"

namespace qta::archive {

// A file's new content, written beside it under a temporary name. The file itself is untouched until
// commit(); without that, the new content is removed again.
//
// The content lies in NNNNNNNN.#RN, NNNNNNNN being eight hexadecimal digits, and its owner holds the mark
// NNNNNNNN.#RO of the same number open, to itself alone, from before the content is made until after it
// is gone: the content itself must be closed before it can take the file's place. A station that dies
// leaves both behind, and its host lets go of the mark, which tells whoever comes next that the content
// has no owner (see clear_leftover_replacements).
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
  void let_go();

  FileSystem& files_;
  NamedFile content_;
  std::string temporary_path_;  // empty once committed
  NamedFile mark_;
};

// Removes from the directory ("C:\DATA\") the content and marks of replacements whose owners have died;
// those of a live owner stay. Nothing that goes wrong on the way stops the caller: what is left costs
// only space, and the next caller tries again.
void clear_leftover_replacements(FileSystem& files, const std::string& directory);

}  // namespace qta::archive
