/*
 * Holds two repairs to the general ledger master: setting the last session number in its control
 * record to zero, and giving accounts a new beginning balance. Both open the master alone, change
 * a record in memory, write it back and flush the file. The balance repair goes from account to
 * account until the user goes back.
 */
#include "apps/common/ledger_session.h"
#include "apps/utility/fixes/repairs.h"
#include "runtime/lookup.h"

namespace qta::fixes {
namespace {

Table<GlMasterRecord> master_of(const Workbench& bench) {
  const DataFileNames& names = bench.names;
  return {bench.rt, GlFileNames{names.path, names.generation, names.company_id}.master(),
          "General Ledger Master For " + names.company_id};
}

std::optional<GlAccount> ask_account(Runtime& rt, const Table<GlMasterRecord>& master) {
  for (;;) {
    int number = 0;
    const Input input = rt_inputint(rt, "[M0501K0101L]ACCOUNT NUMBER:[H]<N{2}051706009>", number);
    if (input.backwards()) return std::nullopt;
    // F2, Enter on zero and a choice from the list all end in a fetched account. A list left
    // without a choice falls through to the next pass and asks again.
    if (input.key == key::f2 || number == 0) {
      const Lookup lookup{"01Y000210236157601@@< SELECT ACCOUNT NUMBER >", key_and_text(1, 6, 7, 25),
                          account_key_of(number)};
      if (auto account = master.fetch(rt_lookup(rt, master, lookup))) return account;
    } else if (auto account = READACCOUNT(master, account_key_of(number))) {
      return account;
    } else {
      rt_message(
          rt,
          "Account Number not on file.  You entered an account number which does not exist in your Chart of "
          "Accounts.  Enter a valid account number or press [F2] Table Lookup for a list of valid accounts.");
    }
  }
}

// Nothing when the user goes back.
std::optional<double> ask_balance(Runtime& rt) {
  // The amount is kept outside the loop, so after a no the prompt starts from the figure just
  // entered, not from zero.
  for (double balance = 0;;) {
    if (!rt_inputamount(rt, "[M0901KL]ENTER NEW BEGINNING BALANCE:<Q093012010>", balance).accepted())
      return std::nullopt;
    if (rt_inputyn(rt, "[M1901KL]Accept New Beginning Balance (Y/N)..[H]<Y003701010>", false).yes())
      return balance;
  }
}

}  // namespace

void reset_batch_number(Workbench& bench) {
  const Table<GlMasterRecord> master = master_of(bench);
  if (!bench.open({master})) return;
  GlControlRecord control = READCONTROL(master);
  // The rest of the control record goes back as it was read; only this number changes.
  control.last_session = 0;
  WRITECONTROL(master, control);
  master.sync();
  wait_at(bench.rt, "[M1901KL]Batch Number has been reset.  Press 'Enter' to continue....<I196101>");
}

void fix_beginning_balance(Workbench& bench) {
  const Table<GlMasterRecord> master = master_of(bench);
  if (!bench.open({master})) return;
  while (std::optional<GlAccount> account = ask_account(bench.rt, master)) {
    rt_show(bench.rt, "[H]<A051706A052525!", account->account_key, account->account_title);
    rt_show(bench.rt, "[M0701L]CURRENT BEGINNING BALANCE:<Q073012!", account->balance);
    // Going back from the amount leaves this account as it is and leads to the next one. Each
    // accepted balance is flushed before another account is asked for.
    if (const std::optional<double> balance = ask_balance(bench.rt)) {
      account->balance = *balance;
      master.rewrite(*account);
      master.sync();
    }
  }
}

}  // namespace qta::fixes
