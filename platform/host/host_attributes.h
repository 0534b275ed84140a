#pragma once

#include <string>

#include "platform/drive.h"
#include "platform/host/posix.h"

// DOS attributes of host files. Read-only is the lack of write permission bits. The rest is the text of
// the extended attribute "user.qta.attributes": the hidden and system bits as a digit and, while the
// archive bit is clear, the file's time stamp and size at the moment it was cleared. Any write changes
// the stamp and so sets the bit for nothing. Where the host keeps no extended attributes, files are
// never hidden and always due for a backup.

namespace qta::host {

Attributes attributes_of(const std::string& path, const FileStatus& status);
DosError store_attributes(const std::string& path, Attributes attributes);

// Root may write anything, so the attribute is checked by us and not left to the host.
bool is_read_only(const FileStatus& status);

// Leaves a file that starts anew with the archive bit alone.
void reset_attributes(int descriptor);
// For a file whose time stamp is set by hand, perhaps back to the one that was noted.
void set_archive_bit(int descriptor);

}  // namespace qta::host
