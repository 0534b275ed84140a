#include "apps/po/optimisation.h"

#include "apps/po/order_files.h"
#include "apps/po/replacement.h"
#include "runtime/messages.h"

namespace qta::po {
namespace {

struct Copies {
  Copies(Runtime& rt, const CopyNames& names)
      : headers(rt, names.headers(), "Temporary Header File.", open_mode::exclusive),
        lines(rt, names.lines(), "Temporary Line Items File.", open_mode::exclusive),
        serials(rt, names.serials(), "Temporary Serial Items File.", open_mode::exclusive) {}

  Table<PoHeaderRecord> headers;
  Table<PoLineRecord> lines;
  Table<PoSerialRecord> serials;
};

template <class Record>
bool create(const Table<Record>& copy) {
  if (!failed(copy.create())) return true;
  rt_message(copy.runtime(), "Error Creating " + copy.description);
  return false;
}

bool user_aborts(Runtime& rt) {
  if (!escape_pressed(rt)) return false;
  const bool aborts = rt_inputyn(rt, "[BM2001Z] Abort program? (Y/N): <Y000001125>", false).yes();
  rt_show(rt, "[M2001Z]<>");
  return aborts;
}

// False when the user gives up.
template <class Record>
bool copy_records(const Table<Record>& source, const Table<Record>& copy) {
  Runtime& rt = source.runtime();
  rt_show(rt, "[H]<A172740!", Text<40>(source.description + "."));
  for (auto key = source.rt_keyread(ReadMode::first); key; key = source.rt_keyread(ReadMode::next, *key)) {
    // As bytes, so that a record that is longer than expected is refused and not cut.
    const std::string bytes = source.rt_fetch(key->position);
    copy.rt_addrec(bytes, record_from<Record>(bytes).keys());
    if (user_aborts(rt)) return false;
  }
  return true;
}

// True when all three copies are complete, on the disk and closed.
bool make_copies(Runtime& rt, const PoFileNames& names) {
  const OrderFiles orders(rt, names, open_mode::exclusive_read);
  const Copies copies(rt, {names.path});
  if (!create(copies.headers) || !create(copies.lines) || !create(copies.serials)) return false;

  const FileEntry options{options_file_name(names.path, Module::po, names.company_id),
                          "Purchase Order Module Options File", open_mode::exclusive_read};
  if (const auto failure = rt_openfiles(rt, {options, orders.headers, orders.lines, orders.serials,
                                             copies.headers, copies.lines, copies.serials})) {
    const std::string& description = failure->file.description;
    rt_message(rt, "Error Opening " + description + (description.ends_with('.') ? "" : "."));
    return false;
  }
  rt_show(rt, "[M1705L]Currently optimizing: <>");
  const bool complete = copy_records(orders.headers, copies.headers) &&
                        copy_records(orders.lines, copies.lines) &&
                        copy_records(orders.serials, copies.serials);
  rt_closeall(rt);
  return complete;
}

}  // namespace

void optimise(Runtime& rt, const PoFileNames& names) {
  rt_show(rt, "[CM1505KL]Please Wait...Optimizing Purchase Order Data Files.<>");
  rt_closeall(rt);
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
