/*
 * Checks a transfer file before its records are imported. CHKXFERFILE reads the header from the
 * first record, compares the name and counts it holds with the actual file, and asks the user to
 * confirm. It returns the header only if all of this passes; a refusal by the user throws
 * ItemAbandoned. The HeaderCheck argument relaxes some of the tests.
 */
#include "apps/import/transfer_file.h"

#include "apps/common/program_switch.h"
#include "runtime/dates.h"

namespace qta::imports {
namespace {

// Takes the two characters from offset 4, so a name starting "ABCD07" gives "07".
std::string period_in(std::string_view file_name) { return slice(file_name, 4, 2); }

void confirm_new_name(Runtime& rt, const std::string& created_as, const std::string& name) {
  const std::string text =
      period_in(created_as) == period_in(name)
          ? "This Transfer file has been renamed from " + created_as + " to " + name + ".\r\r"
          : "This Transfer file has been renamed to reflect a period that is different from the period in "
            "which it was created.\r\rIt was originally created for transfer to period " +
                period_in(created_as) + " but has been renamed to transfer to period " + period_in(name) +
                ".";
  const char* prompt = "03]Do you want to import data from this renamed file? (Y/N): <Y000001005>";
  if (!ask(rt, text, prompt, false).yes()) throw ItemAbandoned{};
}

// Nothing written and everything posted are told apart; a partly posted file goes on.
void require_work_left(Runtime& rt, const TransferHeader& header) {
  if (header.written() == 0) abandon_item(rt, "No transactions have been written to this Transfer file.");
  if (header.posted() == header.written()) abandon_item(rt, "There are no transactions left to post.");
}

// A file that has lost its end holds half of a batch, which would put the books out of balance.
void require_believable_counts(const TransferFile& file, const TransferHeader& header) {
  Runtime& rt = file.runtime();
  if (header.posted() < 0 || header.posted() > header.written()) abandon_item(rt, "Invalid Transfer file.");
  // The header takes up one record, and a cut-off last record counts as one transaction. Five
  // whole records and a short one give 5 - 1 + 1 = 5, so a header claiming 6 is refused.
  const std::int64_t records = std::int64_t{file.whole_records()} - 1 + (file.ends_in_short_record() ? 1 : 0);
  if (header.written() > records) {
    abandon_item(rt, "This Transfer file is incomplete: " + std::to_string(header.written()) +
                         " transactions were written to it, but it holds only " + std::to_string(records) +
                         ".\r\rHave the additional module write the file again.");
  }
}

void confirm_data(Runtime& rt, const TransferHeader& header) {
  const Window window(rt, "100310151365<>");
  const Answer correct = rt_inputyn(rt,
                                    "[W10M0104H]This transfer data was created on " +
                                        plain(shown_date(rt, header.xfer_created)) +
                                        ".[M0207H]Is this the correct data? (Y/N)..: <Y000001004>",
                                    true);
  if (!correct.yes()) throw ItemAbandoned{};
}

}  // namespace

// Gives nothing when the record cannot be read. The buffer has the full record length of the file,
// not just the size of the header.
std::optional<TransferHeader> TransferFile::header() const {
  std::string record(record_length_, ' ');
  if (failed(runtime().gate().tsv_read(handle(), 1, record))) return std::nullopt;
  return record_from<TransferHeader>(record);
}

TransferHeader CHKXFERFILE(const TransferFile& file, HeaderCheck check) {
  Runtime& rt = file.runtime();
  rt_show(rt, "[M0201K]<>");
  const std::optional<TransferHeader> header = file.header();
  if (!header) abandon_item(rt, "Cannot read the Transfer file.");
  if (check != HeaderCheck::earlier && header->empty()) abandon_item(rt, "Invalid Transfer file.");

  const std::string created_as = trimmed(header->xfer_name);
  const bool renamed = check != HeaderCheck::any_name && created_as != file.expected_name();
  if (renamed) confirm_new_name(rt, created_as, file.expected_name());
  // The one case let through without work left is a renamed file under HeaderCheck::earlier, after
  // the user has accepted its name.
  if (!renamed || check != HeaderCheck::earlier) require_work_left(rt, *header);
  require_believable_counts(file, *header);
  confirm_data(rt, *header);
  return *header;
}

}  // namespace qta::imports
