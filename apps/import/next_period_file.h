#pragma once

#include "apps/import/transfer_file.h"

namespace qta::imports {

// The transfer file of the ledger's next period, which takes the post-dated lines.
class NextPeriodFile : public TransferFile {
 public:
  NextPeriodFile(Runtime& rt, const std::string& directory, const std::string& file_name)
      : TransferFile(rt, directory, file_name, "Next period's transfer file", sizeof(GlTransferRecord)) {}

  // Creates the file, with its header, when there is none. It joins the open set afterwards.
  void OPENNEXTXFER();
  void XFERPUT(const GlTransferRecord& line) const;
  // Adds lines to the header's count, which never passes the number that the file holds. So lines that an
  // interrupted run moved may be offered again, whether or not that run had counted them.
  void XFERCOUNT(int lines) const;

  // The file must be closed.
  void delete_when_unused(bool even_of_length_zero) const;

 private:
  HeaderRecord<GlTransferRecord> fresh_header() const;

  bool created_ = false;
};

}  // namespace qta::imports
