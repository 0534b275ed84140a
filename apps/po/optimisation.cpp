/*
 * Rewrites the three order files record by record into fresh copies and then puts the copies in
 * place as one set. Until all three are complete the originals are only read, so a failed copy or
 * an abort by the user leaves them as they were. One Replacement spans both steps, and the message
 * after an error depends on whether the copies were done.
 */
#include "apps/po/optimisation.h"

#include "apps/po/order_files.h"
#include "apps/po/replacement.h"
#include "runtime/messages.h"
#include "runtime/new_table.h"
#include "runtime/stored_records.h"

namespace qta::po {
namespace {

// Asks only after Escape, and blanks the question's row whatever the answer.
bool user_aborts(Runtime& rt) {
  if (!escape_pressed(rt)) return false;
  const bool aborts = rt_inputyn(rt, "[BM2001Z] Abort program? (Y/N): <Y000001125>", false).yes();
  rt_show(rt, "[M2001Z]<>");
  return aborts;
}

// Writes the copy whole, in bulk, since nothing can open it before it is put in place. False when the user
// gives up.
template <class Record>
bool copy_records(const Table<Record>& source, const std::string& copy_name, const std::string& description) {
  Runtime& rt = source.runtime();
  std::optional<NewTable<Record>> copy;
  try {
    copy.emplace(rt, FileEntry{copy_name, description});
  } catch (const FileError&) {
    rt_message(rt, "Error Creating " + description);
    return false;
  }
  rt_show(rt, "[H]<A172740!", Text<40>(source.description + "."));
  StoredRecordScan records(rt, source);
  while (const std::optional<std::string_view> bytes = records.next()) {
    // As bytes, so that a record that is longer than expected is refused and not cut.
    copy->rt_addrec(*bytes, record_from<Record>(*bytes).keys());
    if (user_aborts(rt)) return false;
  }
  // An abort above leaves without this call, so only a copy that holds the last record is
  // finished.
  copy->finish();
  return true;
}

// True when all three copies are complete and on the disk.
bool make_copies(Runtime& rt, const PoFileNames& names) {
  const OrderFiles orders(rt, names, open_mode::exclusive_read);
  const CopyNames copies{names.path};
  // No record is copied from the options file; it is only held exclusively along with the order
  // files while the copies are made.
  const FileEntry options{options_file_name(names.path, Module::po, names.company_id),
                          "Purchase Order Module Options File", open_mode::exclusive_read};
  if (const auto failure = rt_openfiles(rt, {options, orders.headers, orders.lines, orders.serials})) {
    const std::string& description = failure->file.description;
    rt_message(rt, "Error Opening " + description + (description.ends_with('.') ? "" : "."));
    return false;
  }
  rt_show(rt, "[M1705L]Currently optimizing: <>");
  const bool complete = copy_records(orders.headers, copies.headers(), "Temporary Header File.") &&
                        copy_records(orders.lines, copies.lines(), "Temporary Line Items File.") &&
                        copy_records(orders.serials, copies.serials(), "Temporary Serial Items File.");
  // put_in_place replaces the order files, so they must be closed by then.
  rt_closeall(rt);
  return complete;
}

}  // namespace

void optimise(Runtime& rt, const PoFileNames& names) {
  rt_show(rt, "[CM1505KL]Please Wait...Optimizing Purchase Order Data Files.<>");
  rt_closeall(rt);
  // Declared outside the try so that the handler can read it: false means that the originals are
  // untouched, true that put_in_place failed. After an abort by the user nothing is thrown, and
  // the routine ends without a message.
  bool copied = false;
  try {
    Replacement replacement(rt, names.path);
    copied = make_copies(rt, names);
    if (copied) replacement.put_in_place(names.company_id);
  } catch (const RuntimeError& error) {
    rt_message(rt, error.what() + std::string(".\r") +
                       (copied ? "The optimized files are not all in place yet.  No order is lost: choose "
                                 "this menu item again, which completes the work."
                               : "The files were not optimized, and are left as they were.  Check that the "
                                 "disk has room for a copy of them."));
  }
}

}  // namespace qta::po
