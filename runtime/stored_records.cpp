/*
 * Reads a keyed file through keyed::RecordScan and turns its BulkFailure, on opening as on
 * reading, into a FileError that carries the file's name and description.
 */
#include "runtime/stored_records.h"

#include "engine/record_scan.h"
#include "server/keyed_pair.h"

namespace qta {
namespace {

// A sharing violation becomes ST_INUSE; every other cause becomes ST_ERROR.
[[noreturn]] void fail(const FileEntry& file, DosError cause) {
  throw FileError(cause == DosError::sharing_violation ? ST_INUSE : ST_ERROR, "read", file.name,
                  file.description);
}

}  // namespace

StoredRecordScan::StoredRecordScan(Runtime& rt, FileEntry file) : file_(std::move(file)) {
  try {
    scan_ =
        std::make_unique<keyed::RecordScan>(rt.files(), rt.station.clock(), file_.name,
                                            server::index_name_of(file_.name).value_or(file_.name + ".K"));
  } catch (const keyed::BulkFailure& failure) {
    fail(file_, failure.cause);
  }
}

// Defined here because the header only declares RecordScan, and unique_ptr needs the whole type to
// delete it.
StoredRecordScan::~StoredRecordScan() = default;

std::optional<std::string_view> StoredRecordScan::next() {
  try {
    return scan_->next();
  } catch (const keyed::BulkFailure& failure) {
    fail(file_, failure.cause);
  }
}

}  // namespace qta
