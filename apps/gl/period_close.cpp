/*
 * Closes the period in stages that can each stop the run: checks on disk space, balance and
 * accounts, the user's go-ahead, the writing of the next generation of files, and last the options
 * record that makes those files current. The new options are worked out once, before the user is
 * asked, and the same record then serves the prompt, the writing and the switch. That order
 * matters, since the options must not name files that are not complete.
 */
#include <cmath>

#include "apps/common/program_switch.h"
#include "apps/gl/account_input.h"
#include "apps/gl/closing_rules.h"
#include "apps/gl/functions.h"
#include "apps/gl/next_generation.h"
#include "runtime/dates.h"
#include "runtime/disks.h"
#include "support/number_picture.h"

namespace qta::gl {
namespace {

constexpr std::uint64_t spare_bytes = 2048;

// Takes the present size of the data files and their indexes as the estimate for the new ones; a
// file that cannot be described counts as nothing. With 13,000 bytes of files the need is 15,048,
// so 7 free clusters of 2,048 bytes (14,336) are too few and 8 (16,384) are enough.
bool has_room_for_a_generation(const Ledger& ledger) {
  std::uint64_t needed = spare_bytes;
  for (const FileEntry& file : ledger.all()) {
    for (const std::string& name : {file.name, index_name_of(file.name)}) {
      if (const DosResult<DirectoryEntry> entry = ledger.rt.files().describe(name)) needed += entry->size;
    }
  }
  const FreeSpace space = rt_diskfree(ledger.rt, ledger.names.path);
  // A disk that reports as much as can be reported may have any amount more.
  if (space.status != service_ok || space.free_clusters == INT16_MAX) return true;
  return needed <= static_cast<std::uint64_t>(space.free_clusters) * space.bytes_per_cluster;
}

void require_closable(const Ledger& ledger) {
  Runtime& rt = ledger.rt;
  if (!has_room_for_a_generation(ledger)) abandon_item(rt, coded(61));
  const double balance = READCONTROL(ledger.master).system_balance;
  // Written as a negated test so that a balance that is not a number also stops the close.
  if (!(std::fabs(balance) <= half_cent)) {
    abandon_item(
        rt, "The Ledger is out of balance by " + decimal_text(balance, 2) + "\rYou cannot close the period!");
  }
  if (is_year_end(ledger.options) && !ask(rt, coded(32), prompt_yesno, true).yes()) throw ItemAbandoned{};
  if (!READACCOUNT(ledger.master, ledger.options.current_earnings_account())) abandon_item(rt, coded(29));
  if (!READACCOUNT(ledger.master, ledger.options.retained_earnings_account())) abandon_item(rt, coded(30));
}

bool confirm(const Ledger& ledger, const GlOptionsRecord& new_options) {
  Runtime& rt = ledger.rt;
  const std::string new_end = new_options.period_end_date(new_options.period_no(), rt.common.work_date);
  rt_show(rt, "[M0301KL]READY TO CLOSE PERIOD " + ledger.options.current_period.str() + " ON " +
                  plain(shown_date(rt, ledger.period_end_date())) +
                  "[RR]NEW PERIOD ENDING DATE: " + plain(shown_date(rt, new_end)) + "<>");
  for (;;) {
    const Input input = wait_at(rt, "[M0701L]PRESS 'ENTER' TO CONTINUE<I{  0*0}002801061>");
    if (input.accepted() || input.leaves()) return input.accepted();
  }
}

// The one write that closes the period. Whatever else was changed in the options meanwhile stays.
void switch_period(const Ledger& ledger, const GlOptionsRecord& new_options) {
  const Table<GlOptionsRecord> file = ledger.options_file(open_mode::shared);
  OPENFILESET(ledger.rt, {file});
  Row<GlOptionsRecord> options = file.find("GL").value();
  options.gl_generation = new_options.gl_generation;
  options.current_period = new_options.current_period;
  options.fiscal_year = new_options.fiscal_year;
  file.rewrite(options);
  rt_closeall(ledger.rt);
  // The running program keeps its own copies of the generation number, which would otherwise still
  // name the old files.
  ledger.rt.common.gl_generation = options.gl_generation;
  ledger.rt.common.hand_over.gl_generation = options.gl_generation;
}

}  // namespace

Key GLCLOSE(const Ledger& ledger) {
  require_closable(ledger);
  const GlOptionsRecord new_options = options_after_close(ledger.options, ledger.rt.common.work_date);
  if (confirm(ledger, new_options) && write_next_generation(ledger, new_options))
    switch_period(ledger, new_options);
  return ledger.rt.common.last_key;
}

}  // namespace qta::gl
