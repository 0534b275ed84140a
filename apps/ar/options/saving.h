#pragma once

#include <functional>
#include <string>

#include "runtime/file_table.h"
#include "runtime/messages.h"

namespace qta::ar {

// Brings the writes to the disk, or tells the user that `what` could not be written.
inline void save(const OpenFile& file, const std::string& what, const std::function<void()>& writes) {
  try {
    writes();
    file.sync();
  } catch (const FileError&) {
    rt_message(file.runtime(), "Error encountered while writing " + what + ".");
  }
}

}  // namespace qta::ar
