#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"

namespace qta {

enum class Posting : char {
  pending = 0,  // nothing of the item has been written
  done = 'Y',
};

// Remembers which items of a transfer file have been posted, so that a run after an interruption posts none
// of them twice and all the others. It is a small file beside the transfer file, with '$' for the first
// letter of the extension, and it is written in the same change as the item's postings:
//
//   const auto item = progress.item(record_number, bytes_of(record));
//   if (item.state() == Posting::pending) {
//     FileChange change(rt);
//     post(record);
//     item.finish();
//     change.commit();
//   }
//   progress.mark_complete();
//   ...delete the transfer file, then its companions, then progress.remove();
//
// Kept to the last, this file is the sign that a transfer file that has gone was transferred whole: a run
// that finds it without its transfer file removes what is left (left_by_complete_run, remove_leftovers).
//
// An item is known by its number and its content together, so what is remembered never applies to another
// file of the same name, and records may be added to the transfer file between the runs. Failures throw
// RuntimeError.
class PostingProgress {
 public:
  class Item {
   public:
    Posting state() const { return state_; }
    // What finish() was given, for a total that must span the runs.
    double amount() const { return amount_; }

    // Within the change that posts the item.
    void finish(double amount = 0) const { write(Posting::done, amount); }

   private:
    friend class PostingProgress;
    Item(PostingProgress& progress, std::uint32_t number, std::string_view content);
    void write(Posting state, double amount) const;

    PostingProgress& progress_;
    std::uint32_t number_;
    std::uint64_t fingerprint_;
    Posting state_ = Posting::pending;
    double amount_ = 0;
  };

  // The file is made when the first item begins.
  PostingProgress(Runtime& rt, const std::string& transfer_file_name);

  // Numbers should be small, as record numbers are: each takes 24 bytes of the file.
  Item item(std::uint32_t number, std::string_view content) { return {*this, number, content}; }

  // The entry session that the file's postings carry, where a run recorded one, so that a run that finishes
  // an interrupted one posts in the same session. The identity tells the file from another of its name.
  // The session takes the place of item 0, which a caller that records one leaves free.
  std::optional<std::int16_t> session(std::string_view identity);
  // Within the change that posts an item in that session.
  void record_session(std::string_view identity, std::int16_t number);
  // Once every item has been dealt with, before anything is deleted: makes sure that this file is on the
  // disk, even where no item was posted.
  void mark_complete();
  void remove();

  // Whether a complete run was stopped while it deleted the transfer file: this file stays, the transfer
  // file is gone.
  static bool left_by_complete_run(Runtime& rt, const std::string& transfer_file_name);
  // Deletes those of the files that are still there, and then this file.
  static void remove_leftovers(Runtime& rt, const std::string& transfer_file_name,
                               const std::vector<std::string>& files);

 private:
  FileSystem& files_;
  std::string name_;
  FileHandle file_;
};

}  // namespace qta
