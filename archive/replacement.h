#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/copier.h"
#include "platform/staged_replacements.h"

namespace qta::archive {

// A file's new content, written beside it under a temporary name (see platform/staged_replacements.h):
// NNNNNNNN.#RN, with its owner's mark NNNNNNNN.#RO held from before the content is made until after it is
// gone or in place. The file itself is untouched until the content takes its place; without that, the
// content is removed again, unless an intent lists it, which then puts it in place.
class Replacement {
 public:
  // Makes the directories that lead to the full path.
  Replacement(FileSystem& files, const std::string& path);
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // Under the name of the file that it is to replace.
  const NamedFile& content() const { return content_; }
  const std::string& target() const { return content_.path; }
  // The content's own name within the directory.
  std::string staged_name() const;

  // Gives the content its time and, where there are some, the attributes that the file is to have; syncs it
  // and closes it. It is then whole on the disk, ready to take the file's place.
  void stage(const DateTime& modified, std::optional<Attributes> attributes = std::nullopt);
  // Stages it and puts it in place on its own.
  void commit(const DateTime& modified);

  // It is in place, or an intent that outlives this owner puts it there: the content is no longer ours to
  // remove, and the mark goes.
  void hand_over();

 private:
  FileSystem& files_;
  NamedFile content_;
  HeldMark mark_;
  bool handed_over_ = false;
};

// The staged replacements of one directory ("C:\DATA\") take their places all together or not at all.
// `before_renames` runs once no other station can open the files, and must leave nothing that could later
// be written into the files being replaced (the journal). Ends the run as a failure would, leaving every
// file as it was, when one of them is open at another station.
void place_together(FileSystem& files, const std::string& directory,
                    const std::vector<std::unique_ptr<Replacement>>& replacements,
                    const std::function<DosError()>& before_renames);

}  // namespace qta::archive
