/*
 * Brings up the menu in one of two ways, which rt_getblock tells apart. Without a block to take
 * over, the terminal type is settled and the user enters the suite through the semaphore, the
 * backups, the system company file and the working date; with one, only the system files are
 * shared again. Either way the disk is checked before that step, and the results are kept in the
 * common block. Refusals end the program through end_menu instead of returning to the caller.
 */
#include "apps/menu/start_up.h"

#include "apps/common/semaphores.h"
#include "apps/common/terminal.h"
#include "apps/menu/company_backups.h"
#include "apps/menu/main_menu.h"
#include "apps/menu/session.h"
#include "apps/menu/title_screen.h"
#include "records/configuration.h"
#include "runtime/colours.h"
#include "runtime/disks.h"
#include "runtime/file_table.h"
#include "runtime/frame.h"
#include "runtime/messages.h"

namespace qta::menu {
namespace {

constexpr int spare_clusters = 4;

// There must be room for one more copy of the company file.
void check_disk_space(Runtime& rt) {
  const FreeSpace space = rt_diskfree(rt, rt_curpath(rt));
  if (space.status != service_ok) return;
  // Counted in clusters, as the free space is: a company file of 10 clusters needs 14 free, and
  // exactly 14 pass without a question.
  const int needed = rt_filesize(rt, company_file_name, space.bytes_per_cluster).count + spare_clusters;
  if (space.free_clusters >= needed) return;
  const Answer go_on = ask(rt,
                           "You may not have enough disk space to run Quernvale Tallyvane Accounting. "
                           "You need to make more room on your disk by deleting some files.",
                           prompt_yesno, false);
  if (!go_on.yes()) end_menu(rt);
}

void enter_suite(Runtime& rt, const std::string& given_date) {
  create_semaphore_file(rt, system_semaphore, menu_semaphore_line);
  const Semaphore system = SEMSHARED(rt, system_semaphore, rt.common.hand_over.sem_system);
  if (system == Semaphore::no_server) end_menu(rt, coded(91));
  if (system == Semaphore::refused) {
    end_menu(rt,
             "An utility is being run that affects the system files. You can not run Quernvale Tallyvane "
             "until the utility is finished.");
  }
  keep_company_backups(rt);

  if (!rt_exists(rt, system_company_file_name)) {
    end_menu(rt, "System Company File (SYSCOMP.D@@) not found.  QTA cannot be run.");
  }
  const std::optional<std::string> date = given_date.empty() ? MLOGIN(rt) : given_date;
  if (!date) end_menu(rt);
  rt.common.work_date = padded(*date, 8);
}

void run_menu(Runtime& rt, std::string_view command_tail) {
  CommonBlock& common = rt.common;
  rt_startup(rt);
  const bool first_start = !rt_getblock(rt);
  if (first_start) {
    common.config_type = GETTERMID(rt);
    if (!common.config_type.empty()) use_colours_of_type(rt);
    rt_winclose(rt, heading_window);
  }
  common.msg_file = "MENUERR";
  rt_sethelp(rt, "MENU");
  check_disk_space(rt);
  common.mode_letter = rt_netmode(rt) ? 'M' : 'S';

  if (first_start) {
    const std::string words = trimmed(command_tail);
    // Only the first word counts: "AB CD" gives "AB". Without a blank, find returns npos and
    // substr takes the whole text, and an empty tail leads to the title screen.
    enter_suite(rt, words.substr(0, words.find(' ')));
  } else {
    share_system_files(rt);
  }
  MAINMENU(rt, first_start);
}

}  // namespace

void MSTART(Runtime& rt, std::string_view command_tail) {
  trap_errors(rt, [&] { run_menu(rt, command_tail); });
  end_menu(rt);
}

}  // namespace qta::menu
