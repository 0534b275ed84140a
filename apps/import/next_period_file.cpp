#include "apps/import/next_period_file.h"

#include <algorithm>

#include "server/gate.h"

namespace qta::imports {

HeaderRecord<GlTransferRecord> NextPeriodFile::fresh_header() const {
  return {TransferHeader::fresh(expected_name(), runtime().common.work_date)};
}

void NextPeriodFile::OPENNEXTXFER() {
  // Made through the server, which makes sure that the file outlives a power cut as the changes that
  // write to it do.
  FileSystem& files = runtime().gate().tsv_files();
  if (files.exists(name)) return;
  const FileHandle file = require(files.create(name, Creation::must_be_new), "create " + name);
  created_ = true;
  require(file->write_at(0, bytes_of(fresh_header())), "write " + name);
}

void NextPeriodFile::XFERPUT(const GlTransferRecord& line) const {
  if (whole_records() == 0) rt_writenum(1, fresh_header());
  rt_writenum(whole_records() + 1, line);
}

void NextPeriodFile::XFERCOUNT(int lines) const {
  auto header = rt_readnum<HeaderRecord<GlTransferRecord>>(1);
  if (!header) return;
  const std::int64_t counted = std::max(header->written(), 0);
  const std::int64_t held = whole_records() - 1;
  header->xfer_written = zero_padded(std::max(counted, std::min(counted + lines, held)), 9);
  rt_writenum(1, *header);
}

void NextPeriodFile::delete_when_unused(bool even_of_length_zero) const {
  // A header alone is also what a run that was stopped leaves, when another run has finished the work.
  const bool unused = whole_records() < first_data_record && (created_ || even_of_length_zero || size() > 0);
  if (unused) require(runtime().files().remove(name), "delete " + name);
}

}  // namespace qta::imports
