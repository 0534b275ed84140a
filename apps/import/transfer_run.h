#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/common/file_change.h"
#include "apps/common/posting_progress.h"
#include "apps/import/transfer_file.h"
#include "runtime/report.h"

namespace qta::imports {

inline constexpr int report_width = 132;

// What became of a record or a receipt.
enum class Outcome {
  transferred,
  transferred_earlier,  // by a run that did not reach its end
  not_written,          // a write failed and was taken back; the next run tries again
  incomplete,           // the file ends in the middle of it
};

// For the control report: "*** SUCCESSFULLY TRANSFERRED ***" and "Transaction successfully transferred."
std::string as_banner(Outcome outcome);
std::string as_sentence(Outcome outcome);

// A change that failed as a whole names no file: what it attempted says why, as "post: drive C: is full.
// Nothing was posted; make room."
inline std::string write_failure_text(const FileError& error) {
  if (!FileChange::failed_whole(error))
    return "An error occurred while attempting to the " + error.description() + ".";
  const std::string& attempt = error.attempt();
  return "An error occurred while attempting to " + attempt + (attempt.ends_with('.') ? "" : ".");
}

// One pass through a transfer file. However often an import is stopped and run again, it posts each item
// at most once, and the file stays until every item has been posted or refused on a report.
class TransferRun {
 public:
  using Item = PostingProgress::Item;
  using FailureHandler = std::function<void(const FileError&)>;

  // The handler tells the user of a failed write, where the report line is not enough.
  TransferRun(const TransferFile& file, const TransferHeader& header, FailureHandler on_failure = {});

  // The record, or the records, that begin at this number.
  Item item(RecordPosition number, std::string_view content);
  // What an earlier run did with the item. Nothing when it is still to be posted.
  std::optional<Outcome> earlier_outcome(const Item& item);
  // The writes and the item's mark are made all or none. A later run finds the amount in the item.
  Outcome post(const Item& item, const std::function<void()>& writes, double amount = 0);
  Outcome change(const Item& item, const std::function<void(FileChange&)>& writes, double amount = 0) {
    return post(
        item, [&] { FileChange::make(rt_, writes); }, amount);
  }
  // The entry session of the postings that an earlier run made from this file, where it recorded one.
  std::optional<std::int16_t> earlier_session() const { return session_on_disk_; }
  // Within the writes of an item that posts in that session: records it for a run that finishes this one.
  void keep_session(std::int16_t number);

  // For a write that prepares an item, and that may be repeated without harm.
  Outcome could_not_write(const FileError& error) { return failure(Outcome::not_written, error); }

  // Items are posted in groups, each one change with one sync; until a group is on the disk, the report's
  // lines are held back. Call end_items() after the last item, and before anything that waits for a key.
  void hold_report(Report& report);
  void end_items();
  // Told at the end of each group whether its items were made, so that whatever counts them counts only
  // what is on the disk.
  using GroupHandler = std::function<void(bool made)>;
  void on_group_end(GroupHandler handler) { on_group_end_ = std::move(handler); }

  // Whether the transfer file is going to stay for another run.
  bool unfinished() const { return not_written_ > 0; }
  // For the totals of the control report; nothing after a run without trouble.
  void print_notes(Report& report) const;
  // Closes the files and the report. Once the postings and the report are safe, deletes the transfer file
  // and its companions.
  void finish(Report& report, const std::vector<std::string>& companions = {});

 private:
  Outcome failure(Outcome outcome, const FileError& error);

  Runtime& rt_;
  std::string file_name_;
  std::string created_;
  FailureHandler on_failure_;
  GroupHandler on_group_end_;
  PostingProgress progress_;
  int not_written_ = 0;
  std::string last_failure_;  // the text of the last error that kept something from being written
  static constexpr int items_in_a_group = 200;
  std::optional<FileChange> group_;
  int posted_in_group_ = 0;
  Report* report_ = nullptr;
  // As the files hold it once the group is written, and as they hold it within the group.
  std::optional<std::int16_t> session_on_disk_;
  std::optional<std::int16_t> session_kept_;
};

// Below the totals, when an earlier run transferred some of them.
void print_transferred_earlier(Report& report, int earlier);

inline constexpr const char* already_complete_text =
    "This transfer was already complete: an earlier run posted the whole file and was stopped while it "
    "deleted the transfer file.  What that run left has now been deleted, and nothing more has been posted.";

// A complete run that was stopped while it deleted the transfer file and its companions leaves some of them
// and its record of progress. Before the transfer file is opened: deletes what is left of such a run, and
// then ends the import with word that the transfer was complete.
void end_if_transferred_before(const TransferFile& file, const std::vector<std::string>& companions = {});

// The counts under the reports of the ledger and payroll imports. They are those of the whole file, so that
// the report of a run that finishes an interrupted one still adds up to it.
struct Tally {
  int transferred = 0;  // by this run
  int not_transferred = 0;
  int earlier = 0;  // transferred by earlier runs

  // Each answers the action for the report.
  std::string count(Outcome outcome);
  std::string refuse(std::string action);

  bool found_nothing() const { return transferred == 0 && earlier == 0; }
  // Five lines, which the caller may continue.
  std::vector<Line> lines() const;
  // Below the totals, when an earlier run transferred some of them.
  void print_earlier(Report& report) const;
};

}  // namespace qta::imports
