#pragma once

#include <functional>
#include <string>

#include "apps/common/file_change.h"
#include "runtime/file_table.h"
#include "runtime/messages.h"

namespace qta::ar {

// Makes the writes one change, all or none. When it fails, nothing of it is made, and the user is told that
// `what` could not be written once the change holds nothing any more. True when saved.
inline bool save(const OpenFile& file, const std::string& what, const std::function<void()>& writes) {
  try {
    FileChange change(file.runtime());
    writes();
    change.commit();
    return true;
  } catch (const FileError&) {
    rt_message(file.runtime(), "Error encountered while writing " + what + ".");
    return false;
  }
}

}  // namespace qta::ar
