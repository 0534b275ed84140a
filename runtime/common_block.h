#pragma once

#include <string>

#include "platform/keys.h"
#include "records/company_record.h"
#include "records/hand_over_block.h"
#include "records/printer_setup.h"
#include "support/text.h"

namespace qta {

inline const std::string txt_not_found = " not found. ";
inline const std::string txt_in_use = " in use by another program.";
inline const std::string txt_damaged = " is damaged.  Restore it from your backup.";

// Prompts of the message window. The open ones lack their '>', so that a help code can follow.
inline const std::string prompt_enter_open = "03K][H]PRESS " + enter_symbol + " TO CONTINUE<I003601";
inline const std::string prompt_yesno_open = "03K][H]CONTINUE - Y/N:<Y001901";
inline const std::string prompt_enter = prompt_enter_open + ">";
inline const std::string prompt_yesno = prompt_yesno_open + ">";

// The function-key labels with which every program starts.
inline const std::string fkey_line =
    "2 F2 - Lookup|5 F5 - List|6 F6 - Add|7 F7 - Edit|8 F8 - Undo|*0Shft F10 - Home|0 F10 - Done|"
    "@1Alt F1-Hot Keys";

// What all the modules of a program share for the length of its run. Whatever matters only to one call of
// a run-time routine is that routine's argument or result instead.
struct CommonBlock {
  // The driver keeps the block between programs: call rt_putblock after changing it.
  HandOverBlock hand_over;

  // Taken from the block by rt_getblock.
  std::string work_date;
  std::string company_id;
  std::string module_code;
  int menu_group = 0;
  int menu_option = 0;
  char module_flag = ' ';
  char access_class = ' ';
  std::string config_type;
  char mode_letter = ' ';
  std::string gl_generation;
  std::string data_path;  // without trailing blanks

  // Read by rt_startcheck.
  CompanyRecord company_rec;
  std::string company_name;  // trimmed; heads the reports
  PrinterTable printer_table;
  int screen_page_lines = 25;

  std::string msg_file;  // where coded messages come from
  Key last_key = 0;      // ended the latest input
};

}  // namespace qta
