/*
 * Adds a configuration type, either as a copy of an existing one or from the defaults. ADDCFGTYPE
 * leads the dialogue: it picks a source if one is wanted, has describe fill in the record, clears
 * leftovers, writes the dependent records and finally adds the type record. A failed write removes
 * what was written and brings back the options. The form and its checks work on the caller's
 * record directly, so a cancelled dialogue may leave typed text in it.
 */
#include "apps/utility/config/new_type.h"

#include "apps/common/form_editor.h"
#include "apps/utility/config/heading.h"
#include "apps/utility/config/type_records.h"
#include "apps/utility/refusal.h"
#include "runtime/colours.h"
#include "runtime/lookup.h"
#include "runtime/messages.h"

namespace qta::config {
namespace {

constexpr int copy_item = 1;
constexpr int default_item = 2;
constexpr int description_field = 1;
constexpr int monitor_field = 2;

// Returns nothing only at F8. F2, or an empty entry, opens the list, and leaving the list asks
// again. A type from the list goes through the same find as a typed one, so the caller gets a
// whole record.
std::optional<ConfigTypeRecord> PICKSOURCETYPE(Runtime& rt, const ConfigFiles& files) {
  for (;;) {
    std::string type = blanks(2);
    const Input input =
        rt_inputfield(rt, "[M0401KL]Existing Configuration Type..:[H]<C{2 8}003202205>", type);
    if (input.key == key::f8) return std::nullopt;
    if (input.key == key::f2 || (input.accepted() && is_blank(type))) {
      const auto chosen = look_up_type(files, "01Y000210430177001@@< SELECT CONFIGURATION TYPE >", type);
      if (!chosen) continue;
      type = *chosen;
    } else if (!input.accepted()) {
      continue;
    }
    if (const auto source = files.types.find(type)) return *source;
    rt_message(rt, "Configuration Type not found");
  }
}

// Called with one field as the user leaves it, and for the form's fields together at F10.
bool check_field(Runtime& rt, const ConfigTypeRecord& record, int field) {
  if (field == description_field && record.config_description.blank()) return refuse(rt, blank_description);
  const char monitor = record.monitor_type;
  if (field == monitor_field && monitor != ConfigTypeRecord::monochrome &&
      monitor != ConfigTypeRecord::colour) {
    return refuse(rt, "Invalid entry.  Valid Monitor Types are M - Monochrome and C - Color.");
  }
  return true;
}

// False when the user cancels.
bool edit_fields(Runtime& rt, FormEditor& form, const ConfigTypeRecord& record) {
  for (;;) {
    const Input input = form.run();
    if (input.key == key::f8) return false;
    // F10 ends the form only when the fields pass; otherwise the form runs on. Any other key but
    // F8 checks just the current field and moves on if it is valid.
    if (input.key == key::f10 && form.all_pass([&](int field) { return check_field(rt, record, field); }))
      return true;
    if (input.key != key::f10 && check_field(rt, record, input.field)) form.move_on();
  }
}

// A copy has the monitor type of its source, which is only shown.
bool describe(Runtime& rt, ConfigTypeRecord& record, bool is_copy) {
  rt_show(rt,
          "[M0401KL]Configuration Description.:[M0501KL]Monitor Type (M/C)........:"
          "[M0701KL]Accept (Y/N)..............:<>");
  rt_fkeys(rt, "0 F10 - Done");
  rt_show(rt, "<C052901!", record.monitor_type);
  FormEditor form = is_copy ? FormEditor(rt, "{!  80}<C042930206>", {record.config_description})
                            : FormEditor(rt, "{!  80}<C042930206C052901207>",
                                         {record.config_description, record.monitor_type});
  while (edit_fields(rt, form, record)) {
    const Answer accept = rt_inputyn(rt, "[H]<Y{  8}072901221>", true);
    // Three outcomes: Y accepts, N goes back to the description, and leaving the question without
    // either counts as a cancel.
    if (!accept.no()) return accept.yes();
    form.go_to(description_field);
  }
  return false;
}

// Stops at the first step that fails and leaves the records written so far to ADDCFGTYPE, which
// deletes them.
bool set_up_default(Runtime& rt, const ConfigFiles& files, const ConfigTypeRecord& record) {
  const std::string type = record.config_type.str();
  if (!DEFAULTPRINTERS(files, type) || !DEFAULTMODPTRS(files, type)) return false;
  const bool colour = record.monitor_type == ConfigTypeRecord::colour;
  rt_colorreset(rt, type, colour ? ColourReset::colour : ColourReset::monochrome);
  // The reset has changed the colours in force, so the screen is drawn anew before they are saved.
  repaint(rt);
  return colours_written(rt, rt_colorsave(rt, type));
}

}  // namespace

std::optional<std::string> look_up_type(const ConfigFiles& files, const char* definition,
                                        const std::string& typed) {
  const auto key =
      rt_lookup(files.types.runtime(), files.types, {definition, key_and_text(1, 2, 3, 30), typed});
  return key ? std::optional(key->text) : std::nullopt;
}

void ADDCFGTYPE(const ConfigFiles& files, ConfigTypeRecord& record) {
  Runtime& rt = files.types.runtime();
  const std::string type = record.config_type.str();
  for (;;) {
    rt_fkeys(rt, "8 F8 - CANCEL ");
    rt_show(rt, "[M0301KL]<>");
    const int choice = choose_from(
        rt, "{  8}01Y00031042307670102ED<< Configuration Type Options >",
        {" E - Copy From Existing Configuration <204>", " D - Use Default Configuration        <204>"});
    if (choice != copy_item && choice != default_item) return;

    std::optional<ConfigTypeRecord> source;
    // The source is picked inside the condition, so only for a copy. F8 there leads back to the
    // options, with nothing written yet.
    if (choice == copy_item && !(source = PICKSOURCETYPE(rt, files))) continue;
    // Has to be set before describe, whose form for a copy shows the monitor type but does not let
    // it be edited.
    if (source) record.monitor_type = source->monitor_type;

    const bool accepted = describe(rt, record, source.has_value());
    DELETECFGTYPE(files, type);  // what an attempt that was cut off may have left
    if (!accepted) return;
    const bool set_up =
        source ? COPYCFGTYPE(files, source->config_type.str(), type) : set_up_default(rt, files, record);
    // The type record is tried only after its dependents are written. If either step fails, the
    // delete below clears them and the loop offers the options again.
    if (set_up && add_type_record(files, record)) return;
    DELETECFGTYPE(files, type);
  }
}

}  // namespace qta::config
