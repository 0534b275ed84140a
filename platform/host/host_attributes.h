#pragma once

#include <string>
#include <string_view>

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

// DOS knows a program by its extension; the host must be told. Whoever may read it may then run it.
void let_run_if_program(int descriptor, const FileStatus& status, std::string_view name);
// For a file that takes the place of another, so that those who shared the old one can use the new one.
void inherit_permissions(int descriptor, const FileStatus& predecessor);

}  // namespace qta::host
