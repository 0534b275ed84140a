// A small module program: it lists the accounts that take postings, with their balances.

#include "apps/common/program_switch.h"
#include "records/gl_options.h"
#include "records/gl_records.h"
#include "runtime/frame.h"
#include "runtime/report.h"
#include "runtime/table.h"

using namespace qta;

namespace {

// Opens one file or ends the item with a message made of the file's description and the reason, in
// use or not found.
void open_or_give_up(Runtime& rt, const FileEntry& file) {
  if (const auto failure = rt_openfiles(rt, {file})) {
    abandon_item(rt, file.description + (failure->in_use() ? txt_in_use : txt_not_found));
  }
}

// The chart's file name depends on the generation kept in the "GL" options record, so that record
// is read first; the local options table is gone before the caller opens the chart.
GlFileNames current_generation(Runtime& rt) {
  const std::string& id = rt.common.company_id;
  const std::string path = rt.common.company_rec.path(Module::gl);
  const Table<GlOptionsRecord> file(rt, options_file_name(path, Module::gl, id), "The G/L options");
  open_or_give_up(rt, file);
  const auto options = file.find("GL");
  // The next line dereferences options unchecked, so this relies on abandon_item not returning.
  if (!options) abandon_item(rt, "The G/L options" + txt_not_found);
  return {path, options->gl_generation.str(), id};
}

Key list_accounts(Runtime& rt) {
  if (!rt_startcheck(rt)) throw ItemAbandoned{};
  const Table<GlMasterRecord> accounts(rt, current_generation(rt).master(), "The chart of accounts");
  open_or_give_up(rt, accounts);

  // The chart is already open here, so a missing or busy file ends the item before a destination
  // is asked for. Without a destination nothing is printed, and the last key is still returned.
  if (const auto destination = rt_rptdest(rt, "[CM0301L]", ReportDestination::screen)) {
    Report report(rt, *destination, {.title = "ACCOUNT BALANCES"});
    for (const GlMasterRecord& account : accounts.scan()) {
      if (!account.takes_postings()) continue;
      Line line;
      line.text(account.account_key).tab(9).text(account.account_title);
      report.print_detail(line.number("###,###,###.##-", account.ending_balance()));
    }
    report.rt_rptclose();
  }
  return rt.common.last_key;
}

void PGMSWITCH(Runtime& rt, ItemEnd end) {
  // Shift-F10 must be tested first, because the line below leaves for the menu whatever the key.
  if (end.key == key::shift_f10) go_home(rt);
  leave_to(rt, menu_program);
}

}  // namespace

extern "C" int qta_program_entry(Station& station, const ProgramStart&) {
  return run_application(station, [](Runtime& rt) {
    run_module_program(
        rt, [&] { return list_accounts(rt); }, [&](ItemEnd end) { PGMSWITCH(rt, end); });
  });
}
