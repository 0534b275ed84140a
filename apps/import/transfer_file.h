#pragma once

#include <optional>
#include <string>

#include "records/transfer_files.h"
#include "runtime/plain_table.h"

namespace qta::imports {

inline constexpr RecordPosition first_data_record = 2;

// A transfer file, which an import has to itself.
class TransferFile : public PlainFile {
 public:
  TransferFile(Runtime& rt, const std::string& directory, const std::string& file_name,
               std::string file_description, std::size_t record_length)
      : PlainFile(rt, directory + file_name, std::move(file_description), open_mode::plain_exclusive),
        expected_name_(trimmed(file_name)),
        record_length_(record_length) {}

  // The name that the header should hold.
  const std::string& expected_name() const { return expected_name_; }
  // Nothing when record 1 cannot be read.
  std::optional<TransferHeader> header() const;

  // With the header.
  RecordPosition whole_records() const { return static_cast<RecordPosition>(size() / record_length_); }
  bool ends_in_short_record() const { return size() % record_length_ != 0; }

 private:
  std::string expected_name_;
  std::size_t record_length_;
};

enum class HeaderCheck {
  full,
  any_name,  // the file may have been renamed
  earlier,   // a blank header counts as renamed, and the counts of a renamed file are not tested
};

// Checks the header and asks whether this is the right data. Ends the import unless it is.
TransferHeader CHKXFERFILE(const TransferFile& file, HeaderCheck check = HeaderCheck::full);

}  // namespace qta::imports
