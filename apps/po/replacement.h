#pragma once

#include <string>

#include "records/po_records.h"
#include "runtime/runtime.h"

// Puts fresh copies in the place of a company's order files, so that no stop can lose or mix them.
//
// The step that decides is one rename: the header file's index becomes the mark POHDR.$<id> (where there is
// no header index, the mark is created instead). Before it the copies count for nothing. After it the orders
// cannot be opened until every copy is in place, and whoever finds the mark carries on. An old index always
// goes before its data file is replaced.

namespace qta::po {

// The copies' data files.
struct CopyNames {
  std::string path;

  std::string headers() const { return path + "POHDR.D$$"; }
  std::string lines() const { return path + "POLIN.D$$"; }
  std::string serials() const { return path + "POSRL.D$$"; }
};

// While it lives, the copies' names in that directory belong to this station; companies may share a
// directory. Failures throw RuntimeError.
class Replacement {
 public:
  // Finishes what was interrupted in the directory, since new copies would overwrite those it needs.
  Replacement(Runtime& rt, std::string path);
  // Deletes the copies, unless they are waiting to be put in place.
  ~Replacement();

  // The copies must be complete, synced and closed.
  void put_in_place(const std::string& company_id);

 private:
  void finish(const std::string& company_id);
  void move_pair(const std::string& copy, const std::string& target);

  Runtime& rt_;
  CopyNames copies_;
  FileHandle guard_;
};

// To be called before the order files are opened.
void finish_interrupted_replacements(Runtime& rt, const std::string& path);

}  // namespace qta::po
