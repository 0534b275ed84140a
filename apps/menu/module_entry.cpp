/*
 * Decides whether a user may go into a module. enter_module runs a chain of checks, first the
 * semaphores, then the options file, then disk space and the password, and stops at the first that
 * fails. Nothing is released here after a failure, so what was taken stays in the semaphore slots
 * of the hand-over block until the caller gives it up. The options leave their module flag and
 * file generation in the common block, and resume_module repeats that part alone.
 */
#include "apps/menu/module_entry.h"

#include <algorithm>
#include <array>

#include "apps/common/password.h"
#include "apps/common/semaphores.h"
#include "apps/menu/company_files.h"
#include "apps/menu/first_use.h"
#include "apps/menu/related_modules.h"
#include "runtime/disks.h"

namespace qta::menu {
namespace {

constexpr std::int64_t comfortable_space = 30'000;

// Messages of MENUERR about a module's installation semaphore, in module order.
constexpr std::array<int, data_module_count> held_alone_messages = {63, 64, 65, 66, 67, 68, 69, 70, 71};
// Both lists are indexed by module_slot, so their order must stay that of the slots.
constexpr std::array<int, data_module_count> no_server_messages = {58, 72, 73, 74, 75, 59, 61, 60, 76};

bool is_one_of(Module module, std::initializer_list<Module> modules) {
  return std::find(modules.begin(), modules.end(), module) != modules.end();
}

// Results that sort below path_check::absent count as a usable directory; absent and whatever
// follows it give the message.
bool directory_exists(Runtime& rt, Module module) {
  std::string path = rt.common.company_rec.path(module);
  if (rt_checkpath(rt, path) < path_check::absent) return true;
  rt_message(rt, path + " is an invalid module path for " + name_of(module) + ".");
  return false;
}

// The slot is picked by module, which lets the user hold several modules at once. Only
// Semaphore::taken counts as success; the two messages tell a module held by someone alone from a
// missing server.
bool share_module(Runtime& rt, Module module) {
  if (!directory_exists(rt, module)) return false;
  const std::string file =
      installation_semaphore(rt.common.company_rec.path(module), module, rt.common.company_id);
  create_semaphore_file(rt, file, menu_semaphore_line);
  const Semaphore result = SEMSHARED(rt, file, rt.common.hand_over.related(module));
  if (result == Semaphore::refused) {
    rt_message(rt, coded(held_alone_messages.at(module_slot(module))), prompt_enter_open + "500>");
  }
  if (result == Semaphore::no_server) rt_message(rt, coded(no_server_messages.at(module_slot(module))));
  return result == Semaphore::taken;
}

void take_options(Runtime& rt, Module module, const ModuleOptions& options) {
  rt.common.module_flag = options.module_flag;
  rt.common.gl_generation = options.file_generation;
  // These four get no generation line on the screen, but their generation is stored all the same.
  if (!is_one_of(module, {Module::si, Module::po, Module::fa, Module::jc})) {
    rt_show(rt, "[W06M0260]GENERATION #: " + plain(rt.common.gl_generation) + "  <>");
  }
}

bool accepts_disk_space(Runtime& rt, Module module) {
  const std::string path = rt.common.company_rec.path(module);
  const FreeSpace space = rt_diskfree(rt, path);
  // The cast comes before the multiplication so that large disks do not overflow: 70,000 clusters
  // of 65,536 bytes are 4,587,520,000 bytes, too many for 32 bits.
  const std::int64_t bytes = std::int64_t{space.free_clusters} * space.bytes_per_cluster;
  // A disk that cannot be measured does not keep the user out. With clusters of 2,048 bytes, 15
  // free ones (30,720 bytes) pass unasked, while 14 (28,672 bytes) bring up the question.
  if (space.status != service_ok || bytes >= comfortable_space) return true;
  return ask(rt,
             "There are only " + std::to_string(bytes) + "  bytes left on drive " + slice(path, 0, 1) +
                 ".  " + "You may not have enough disk space to run all programs in " + module_title(module) +
                 ".  " +
                 "To make more room on your disk run the Disk Maintenance Program on the Utilities Menu and "
                 "remove any old data files or reports.",
             prompt_yesno, false)
      .yes();
}

bool knows_password(Runtime& rt, const ModuleOptions& options) {
  if (options.operator_password.blank()) return true;
  const PasswordPrompt prompt{"080310301258<>", "[W08M0102ZH]ENTER PASSWORD:[H]<I001808016>", coded(11),
                              coded(12)};
  const auto grants_access = [&](const std::string& entry) {
    // The controller password is tried first, so an entry that matches both passwords gives class
    // 'C'.
    const bool controller = options.controller_password == entry;
    if (!controller && options.operator_password != entry) return false;
    rt.common.access_class = controller ? 'C' : 'O';
    return true;
  };
  return ask_password(rt, prompt, grants_access) == Password::accepted;
}

}  // namespace

bool hold_off_consolidation(Runtime& rt, Module module) {
  if (module != Module::gl) return true;
  create_semaphore_file(rt, consolidation_semaphore, menu_semaphore_line);
  const Semaphore result = SEMSHARED(rt, consolidation_semaphore, rt.common.hand_over.sem_glcons);
  if (result != Semaphore::taken) rt_message(rt, coded(result == Semaphore::refused ? 87 : 88));
  return result == Semaphore::taken;
}

// Exclusive, unlike the shared hold of share_module: a second user of one of these four modules is
// turned away here, before the installation semaphore is tried.
bool take_access_file(Runtime& rt, Module module) {
  if (!is_one_of(module, {Module::gl, Module::pr, Module::fa, Module::jc})) return true;
  if (!directory_exists(rt, module)) return false;
  const std::string file = access_semaphore(rt.common.company_rec.path(module), module);
  create_semaphore_file(rt, file, menu_semaphore_line);
  const Semaphore result = SEMEXCLUSIVE(rt, file, rt.common.hand_over.sem_module);
  if (result == Semaphore::refused) {
    rt_message(rt, "Another user is currently running " + name_of(module) +
                       ". Please try your request again later.");
  }
  if (result == Semaphore::no_server)
    rt_message(rt, "The " + name_of(module) + " access file could not be found.");
  return result == Semaphore::taken;
}

// For the ledger this means the consolidation semaphore, the access file, the ledger's own
// installation semaphore, and then those of the related modules that its options name. The
// password comes last, so a wrong one is noticed with all semaphores already held.
bool enter_module(Runtime& rt, Module module, const Extras& extras) {
  // The module's own semaphore comes before its options file, which whoever has the module alone may hold.
  if (!hold_off_consolidation(rt, module) || !take_access_file(rt, module) || !share_module(rt, module))
    return false;
  const std::optional<ModuleOptions> options = read_module_options(rt, module, OptionsUse::entering_module);
  if (!options) return false;
  // The list starts with the module itself, which is shared already and must not be taken a second
  // time.
  for (Module related : related_modules(module, rt.common.company_rec, *options, extras.point_of_sale)) {
    if (related != module && !share_module(rt, related)) return false;
  }
  if (!QTIVINIT(rt, module)) return false;
  take_options(rt, module, *options);
  return accepts_disk_space(rt, module) && knows_password(rt, *options);
}

// Takes no semaphore and asks for no password. When the options cannot be read, the flag and
// generation in the common block stay as they were.
bool resume_module(Runtime& rt, Module module) {
  const std::optional<ModuleOptions> options = read_module_options(rt, module);
  if (options) take_options(rt, module, *options);
  return options.has_value();
}

}  // namespace qta::menu
