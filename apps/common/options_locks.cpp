/*
 * Holds the options of the running module in two ways: LOCKOPTFILE keeps the whole options file
 * open against writers, and LOCKOPTREC locks one printer record. Both build their name or key with
 * options_code, so modules that share an options owner meet at the same lock.
 */
#include "apps/common/options_locks.h"

#include "apps/common/program_switch.h"

namespace qta {
namespace {

// A code that names no module is used unchanged.
std::string options_code(const Runtime& rt) {
  const std::optional<Module> module = module_with_code(rt.common.module_code);
  return module ? code_of(options_owner(*module)) : rt.common.module_code;
}

}  // namespace

FileHandle LOCKOPTFILE(Runtime& rt, const std::string& data_path) {
  // A handle of this program's own that is open for writing would clash with the deny-write open
  // below.
  rt_closeall(rt);
  const std::string name = data_path + options_code(rt) + "COMP.D" + rt.common.company_id;
  DosResult<FileHandle> file = rt.files().open(name, {Access::read, Sharing::deny_write});
  if (file.error() == DosError::sharing_violation || file.error() == DosError::access_denied) {
    abandon_item(rt,
                 "This module's data files are opened for update by another program."
                 "This program cannot be run until the other program is finished.",
                 "03]Press " + enter_symbol + " to return to the menu...<I000001>");
  }
  return require(std::move(file), "open " + name);
}

std::optional<HeldPrinters> LOCKOPTREC(Runtime& rt, const Table<ModulePrinterRecord>& file) {
  const std::optional<KeyEntry> key = file.find_key(rt.common.config_type + options_code(rt));
  if (!key) return std::nullopt;
  RecordLock lock;
  if (rt.common.mode_letter == 'M') {
    lock = rt_lockrec(file, key->position);
    if (!lock) return std::nullopt;
  }
  // Fetched only after the lock is held, so that no other station can change the record between
  // reading and locking.
  return HeldPrinters{file.fetch(key->position), std::move(lock)};
}

}  // namespace qta
