#include "apps/import/transfer_run.h"

#include "apps/import/import_frame.h"
#include "runtime/disks.h"
#include "runtime/messages.h"

namespace qta::imports {
namespace {

struct OutcomeTexts {
  const char* banner;
  const char* sentence;
};

// In the order of the outcomes.
constexpr std::array<OutcomeTexts, 4> outcome_texts = {{
    {"*** SUCCESSFULLY TRANSFERRED ***", "Transaction successfully transferred."},
    {"*** TRANSFERRED BY AN EARLIER RUN ***", "Transferred by an earlier run."},
    {"*** WRITE ERROR - NOT TRANSFERRED ***", "Did not transfer -- write error."},
    {"*** SHORT RECORD - NOT TRANSFERRED ***", "Did not transfer -- short record."},
}};

void delete_file(Runtime& rt, const std::string& name) {
  if (const int result = rt_kill(rt, name); result != 0) throw RuntimeError(result, "Cannot delete " + name);
}

}  // namespace

std::string as_banner(Outcome outcome) { return outcome_texts.at(static_cast<std::size_t>(outcome)).banner; }

std::string as_sentence(Outcome outcome) {
  return outcome_texts.at(static_cast<std::size_t>(outcome)).sentence;
}

TransferRun::TransferRun(const TransferFile& file, const TransferHeader& header, FailureHandler on_failure)
    : rt_(file.runtime()),
      file_name_(file.name),
      created_(header.xfer_created),
      on_failure_(std::move(on_failure)),
      progress_(rt_, file_name_),
      session_on_disk_(progress_.session(created_)),
      session_kept_(session_on_disk_) {}

TransferRun::Item TransferRun::item(RecordPosition number, std::string_view content) {
  // Next week's file may well hold the very same record at the same place.
  return progress_.item(number, created_ + std::string(content));
}

std::optional<Outcome> TransferRun::earlier_outcome(const Item& item) {
  if (item.state() == Posting::done) return Outcome::transferred_earlier;
  return std::nullopt;
}

void TransferRun::keep_session(std::int16_t number) {
  if (session_kept_ == number) return;
  progress_.record_session(created_, number);
  session_kept_ = number;
}

void TransferRun::hold_report(Report& report) { report_ = &report; }

// The item's postings and the mark that it is posted are one change within the group's, so that a run again
// posts exactly the items that are missing. An item that fails is taken back alone.
Outcome TransferRun::post(const Item& item, const std::function<void()>& writes, double amount) {
  // A full group is committed only as the next item comes, so that the caller has counted and reported the
  // group's last item with the others before the group's end decides whether they were made.
  if (posted_in_group_ >= items_in_a_group) end_items();
  if (!group_) {
    group_.emplace(rt_);
    if (report_ != nullptr) report_->hold();
  }
  const std::optional<std::int16_t> session_before = session_kept_;
  try {
    FileChange change(rt_);
    writes();
    item.finish(amount);
    change.commit();
  } catch (const FileError& error) {
    session_kept_ = session_before;
    return failure(Outcome::not_written, error);
  } catch (const RuntimeError& error) {
    // The record of the run's progress, a plain file beside the transfer file, could not be written.
    session_kept_ = session_before;
    const bool full = error.number() == error_number(DosError::disk_full);
    return failure(Outcome::not_written,
                   FileError(ST_ERROR, "write",
                             std::string("the transfer file's progress") + (full ? ": the disk is full" : ""),
                             "transfer file's progress"));
  }
  ++posted_in_group_;
  return Outcome::transferred;
}

// One sync for the whole group. Should it fail, none of the group's items is posted, and the report says so
// under the lines that it held back.
void TransferRun::end_items() {
  if (!group_) return;
  std::optional<FileError> failure;
  try {
    group_->commit();
  } catch (const FileError& error) {
    failure = error;
  }
  group_.reset();
  if (failure) {
    session_kept_ = session_on_disk_;
  } else {
    session_on_disk_ = session_kept_;
  }
  const int posted = std::exchange(posted_in_group_, 0);
  if (on_group_end_) on_group_end_(!failure);
  if (report_ != nullptr) {
    report_->release();
    if (failure && posted > 0) {
      report_->print("*** " + std::to_string(posted) +
                     " of the transactions above could not be written after all.  Run the import again to "
                     "post them.");
    }
  }
  if (failure) {
    not_written_ += posted;
    last_failure_ = failure->what();
    if (on_failure_) on_failure_(*failure);
  }
}

Outcome TransferRun::failure(Outcome outcome, const FileError& error) {
  ++not_written_;
  last_failure_ = error.what();
  // The user is told before anything more is done, and no change waits for a key.
  end_items();
  if (on_failure_) on_failure_(error);
  return outcome;
}

void TransferRun::print_notes(Report& report) const {
  if (unfinished()) {
    report.print(
        "*** The transfer file has been kept.  Run the import again for what could not be written; "
        "nothing will be posted twice.");
    report.print();
  }
}

void TransferRun::finish(Report& report, const std::vector<std::string>& companions) {
  end_items();
  rt_closeall(rt_);
  const bool reported = report.rt_rptclose();
  if (unfinished() || !reported) {
    // The last error says what the fault is, a full disk or a damaged file.
    const std::string fault = unfinished() && !last_failure_.empty() ? last_failure_ + "\r\r" : "";
    rt_message(rt_, std::string(unfinished() ? "Some transactions" : "The control report") +
                        " could not be written, so the Transfer file has been kept.\r\r" + fault +
                        "Put the fault right and run the import again.  Nothing will be posted twice.");
    return;
  }
  // The record of progress goes last, so that a stop in between leaves the sign that the transfer was
  // complete, and the next run can finish the work.
  progress_.mark_complete();
  delete_file(rt_, file_name_);
  for (const std::string& name : companions) delete_file(rt_, name);
  progress_.remove();
}

void end_if_transferred_before(const TransferFile& file, const std::vector<std::string>& companions) {
  Runtime& rt = file.runtime();
  if (!PostingProgress::left_by_complete_run(rt, file.name)) return;
  PostingProgress::remove_leftovers(rt, file.name, companions);
  abandon_opening(rt, already_complete_text);
}

std::string Tally::count(Outcome outcome) {
  if (outcome != Outcome::transferred && outcome != Outcome::transferred_earlier)
    return refuse(as_banner(outcome));
  ++(outcome == Outcome::transferred ? transferred : earlier);
  return as_banner(outcome);
}

std::string Tally::refuse(std::string action) {
  ++not_transferred;
  return action;
}

std::vector<Line> Tally::lines() const {
  const char* mask = "#####";
  return {
      Line().text("------------------ Transactions -------------------"),
      Line().text("Total number of transactions transferred....: ").number(mask, transferred + earlier),
      Line().text("Total number of transactions NOT transferred: ").number(mask, not_transferred),
      Line().tab(46).text("======"),
      Line()
          .text("Total number of transactions................: ")
          .number(mask, transferred + earlier + not_transferred),
  };
}

void print_transferred_earlier(Report& report, int earlier) {
  if (earlier == 0) return;
  report.print("*** " + std::to_string(earlier) + " of the transactions transferred " +
               (earlier == 1 ? "was" : "were") + " transferred by an earlier run.");
  report.print();
}

void Tally::print_earlier(Report& report) const { print_transferred_earlier(report, earlier); }

}  // namespace qta::imports
