#pragma once

#include <memory>
#include <string>

#include "platform/drive.h"

namespace qta {

// A diskette drive whose disk is the FAT12 image or block device at a host path. The disk is read
// afresh whenever no file is open on it, so changing disks is replacing the image. The clock, which
// stamps the files, must outlive the drive.
std::unique_ptr<Drive> make_diskette_drive(DriveKind kind, std::string image_path, Clock& clock);

}  // namespace qta
