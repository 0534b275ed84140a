/*
 * Fills in the hand-over block, from which the next program learns the date, the company, the
 * module and the chosen item, and then chains to that program. The block is written with
 * rt_putblock before start_program is called, because start_program does not return. The prepare
 * functions give a command only when its program file exists.
 */
#include "apps/menu/program_start.h"

#include "apps/common/program_switch.h"
#include "driver/services.h"
#include "runtime/disks.h"
#include "runtime/frame.h"

namespace qta::menu {
namespace {

// Fills in what both forms of the block have. The semaphore slots stay.
HandOverBlock& begin_block(CommonBlock& common, const std::string& title, Choice choice) {
  HandOverBlock& block = common.hand_over;
  block.work_date = common.work_date;
  block.company_id = common.company_id;
  // Group 2 and option 7 become "02" and "07"; a system block, which has an empty choice, gets
  // "00" for both.
  block.menu_group = two_digits(choice.group);
  block.menu_option = two_digits(choice.option);
  block.title_text = centred(trimmed(title), block.title_text.size());
  block.config_type = common.config_type;
  block.mode_letter = common.mode_letter;
  block.gl_generation = common.gl_generation;
  block.addon_recno = "";
  block.addon_code = "";
  return block;
}

std::optional<std::string> announce(Runtime& rt, const std::string& command) {
  // Only the part before the first blank is the file: "TOOL.RTM -x" gives "TOOL.RTM", and the
  // heading shows "TOOL". Without a blank, find returns npos and the whole command is taken.
  const std::string file = command.substr(0, command.find(' '));
  rt_show(rt, "[W06M0101H]" + padded(plain(file.substr(0, file.find('.'))), 21) + "[M0122]" +
                  rt.common.hand_over.title_text.str() + "<>");
  // An add-on record with a blank program name ends up here as an empty file name.
  if (!file.empty() && rt_exists(rt, file)) return command;
  rt_message(rt, "Program " + file + " not found.  Returning to Main Menu.");
  return std::nullopt;
}

}  // namespace

void write_system_block(Runtime& rt, const std::string& title) {
  HandOverBlock& block = begin_block(rt.common, title, {});
  block.entry_flag = '0';
  block.module_code = "";
  block.module_flag = 'Y';
  block.access_class = ' ';
  block.data_path = "";
  block.addon_flag = ' ';
  rt_putblock(rt);
}

std::optional<std::string> prepare_start(Runtime& rt, Module module, Choice choice, const Extras& extras) {
  CommonBlock& common = rt.common;
  HandOverBlock& block = begin_block(common, module_title(module), choice);
  block.entry_flag = '1';
  block.module_code = code_of(module);
  block.module_flag = common.module_flag;
  block.access_class = common.access_class;
  block.data_path = keeps_data(module) ? common.company_rec.path(module) : "";
  block.addon_flag = extras.imports_into(module) ? '1' : '0';
  rt_putblock(rt);
  // announce takes the heading from title_text in the block, so the block has to be filled first.
  return announce(rt, program_of(module, choice, extras));
}

std::optional<std::string> prepare_data_query(Runtime& rt) {
  write_system_block(rt, module_title(Module::kv));
  return announce(rt, data_query_program + " -u" + rt.common.config_type);
}

void start_program(Runtime& rt, const std::string& command) {
  rt.driver().close_program_windows();
  rt_show(rt, program_loading);
  // The menu program follows the semicolon, so that it runs again after the command.
  rt_chain(rt, command + ";" + menu_program);
}

}  // namespace qta::menu
