/*
 * Runs the dialogue that asks for a configuration type, then offers a menu for its description,
 * printers and colours, or its deletion. A code that is not on file leads to the question whether
 * to add it. The files are opened once and passed down through the calls. The monitor type travels
 * the other way: it is taken from the last type found or added and becomes the proposal for the
 * next new one.
 */
#include "apps/utility/config/type_maintenance.h"

#include "apps/utility/config/colour_setup.h"
#include "apps/utility/config/heading.h"
#include "apps/utility/config/new_type.h"
#include "apps/utility/config/printer_dialogue.h"
#include "apps/utility/config/type_records.h"
#include "apps/utility/utility_frame.h"
#include "runtime/colours.h"
#include "runtime/list_menu.h"

namespace qta::config {
namespace {

const std::string key_labels = "8 F8 - DELETE|0 F10 - DOS ";

// Nothing when the user goes back.
std::optional<std::string> ask_type(Runtime& rt, const ConfigFiles& files) {
  // Goes round until there is a code to return or the user goes back. A lookup left without a
  // choice, or a code that fails the check, starts again with an empty field.
  for (;;) {
    rt_fkeys(rt, key_labels);
    std::string type = blanks(2);
    const Input input = rt_inputfield(rt, "[M0201KL]Configuration Type.:[H]<C{2  0}002202222>", type);
    if (input.key == key::f10) end_utility(rt);
    if (input.backwards()) return std::nullopt;
    // Enter on an empty field opens the list just as F2 does. What comes from the list is returned
    // without the check that a typed code must pass.
    if (input.key == key::f2 || (input.accepted() && is_blank(type))) {
      if (auto chosen = look_up_type(files, "01Y000210225156501@@< SELECT CONFIGURATION TYPE >", type))
        return chosen;
    } else if (input.accepted()) {
      if (is_valid_config_type(type)) return type;
      rt_message(rt, coded(62));
    }
  }
}

bool wants_new_type(Runtime& rt) {
  const Window window(rt, "020305250955<>");
  return rt_inputyn(rt, "[W02M0102LB]Configuration Type not found[RR] ADD (Y/N):[H]<Y001301226>", true).yes();
}

void change_description(Runtime& rt, const ConfigFiles& files, Row<ConfigTypeRecord>& type) {
  show_subject(rt, "Change Configuration Type ");
  // The user types into a copy, so a blank description or a cancelled input leaves the row as it
  // was.
  Text<30> description = type.config_description;
  while (rt_inputfield(rt, "<C022730206>", description).accepted()) {
    if (!description.blank()) {
      type.config_description = description;
      files.types.rewrite(type);
      return files.types.sync();
    }
    rt_message(rt, blank_description);
  }
}

Row<PrinterSetup> read_printers(Runtime& rt, const ConfigFiles& files, const std::string& type) {
  const std::optional<KeyEntry> key = files.printer_setups.find_key(type);
  // A type is expected to have its printer record. Without the key, or when the record cannot be
  // read, the program ends here, so the caller can use the result without a test.
  if (!key) end_utility(rt, "Error Encountered While Seeking System Information");
  try {
    return files.printer_setups.fetch(key->position);
  } catch (const FileError&) {
    end_utility(rt, "Error Encountered While Reading System Information");
  }
}

void change_printers(Runtime& rt, const ConfigFiles& files, const std::string& type) {
  show_subject(rt, "Maintain System Printers ");
  Row<PrinterSetup> setup = read_printers(rt, files, type);
  PRINTERSETUP(rt, setup, files.supported_printers);
  // The dialogue works on the row in memory; its changes reach the file here, once it has
  // returned.
  files.printer_setups.rewrite(setup);
  files.printer_setups.sync();
}

void change_colours(Runtime& rt, const ConfigTypeRecord& type) {
  show_subject(rt, colour_subject);
  rt_coloredit(rt, type.config_type);
  COLORSETUP(rt, type);
  repaint(rt);
}

void offer_deletion(Runtime& rt, const ConfigFiles& files, const std::string& type) {
  if (rt_inputyn(rt, "[M1825KBL]Delete Configuration Type " + type + "..(Y/N)..:[H]<Y006401227>", false)
          .yes()) {
    DELETECFGTYPE(files, type);
  }
}

// The type is taken by value. A new description is stored in this copy as well as in the file, so
// the next pass of the loop shows it in the heading.
void maintain_type(Runtime& rt, const ConfigFiles& files, Row<ConfigTypeRecord> type) {
  const std::string name = type.config_type.str();
  rt_usecolors(rt, name);
  repaint(rt);
  for (;;) {
    CFGTITLE(rt);
    rt_show(rt, "[M0101K][M0201KL]Configuration Type.:[H]<C022202C022730!", name, type.config_description);
    rt_fkeys(rt, key_labels);
    switch (choose_from(
        rt, "{  8}01Y00031042308650103CPT<< Select Program Option >",
        {" C - Change Configuration Description <208>", " P - Maintain Printer Setup           <208>",
         " T - Change Color Setup               <208>"})) {
      case 1: change_description(rt, files, type); break;
      case 2: change_printers(rt, files, name); break;
      case 3: change_colours(rt, type); break;
      // Leaves the menu whatever the answer, since the type may be gone. The user is back at the
      // question for a type.
      case key::f8: return offer_deletion(rt, files, name);
      default: return;
    }
  }
}

}  // namespace

void maintain_types(Runtime& rt, char& monitor_type) {
  const ConfigFiles files = OPENCFGFILES(rt, Purpose::types);
  while (const std::optional<std::string> name = ask_type(rt, files)) {
    if (const auto type = files.types.find(*name)) {
      monitor_type = type->monitor_type;
      maintain_type(rt, files, *type);
    } else if (wants_new_type(rt)) {
      // Starts with the monitor type of the type seen last. The record is read again after the
      // call, because the user may have entered another one there.
      ConfigTypeRecord record{.config_type = Text<2>(*name), .monitor_type = monitor_type};
      ADDCFGTYPE(files, record);
      monitor_type = record.monitor_type;
    }
  }
}

}  // namespace qta::config
