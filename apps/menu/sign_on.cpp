/*
 * Asks for the configuration type and then the company, and leaves both in the common block. Going
 * back from the company returns to the type, and F10 in either field ends the menu. sign_on
 * returns only when a company has been opened or added.
 */
#include "apps/menu/sign_on.h"

#include "apps/common/terminal.h"
#include "apps/menu/add_company.h"
#include "apps/menu/company_files.h"
#include "apps/menu/session.h"
#include "runtime/disks.h"
#include "runtime/lookup.h"

namespace qta::menu {
namespace {

// A field of two characters with a lookup list behind it.
struct IdField {
  const char* markup;
  const char* list;
  int description_width;
};

constexpr IdField type_field{"<C{2  0}022902002>", "01Y000210232157201@@< SELECT CONFIGURATION TYPE >", 30};
constexpr IdField company_field{"<C{2  0}032902001>", "01Y000210332166701@@< SELECT COMPANY ID >", 25};

// Nothing when the user goes back.
std::optional<std::string> ask_id(Runtime& rt, const IdField& field, const KeyedFile& file, std::string id) {
  id = padded(id, 2);
  for (;;) {
    const Input input = rt_inputfield(rt, field.markup, id);
    if (input.key == key::f10) end_menu(rt);
    if (input.backwards()) return std::nullopt;
    if (input.key == key::f2 || (input.accepted() && is_blank(id))) {
      const Lookup lookup{field.list, key_and_text(1, 2, 3, field.description_width)};
      if (const std::optional<KeyEntry> chosen = rt_lookup(rt, file, lookup)) return chosen->text;
    } else if (input.accepted()) {
      return id;
    }
  }
}

void draw_screen(Runtime& rt) {
  show_heading(rt);
  rt_show(rt, "[C][M0201KL]Configuration Type........:[M0301KL]Company ID................:<>");
  // Cut to 60 characters, which also keeps the length within the two digits that the next line
  // writes.
  const std::string directory = rt_curpath(rt).substr(0, 60);
  rt_show(rt, "[M1901H]Program Directory: <A0000" + two_digits(directory.size()) + "!", directory);
  rt_show(rt, "[H]<C022902!", padded(rt.common.config_type, 2));
}

bool type_exists(Runtime& rt, const std::string& type) {
  if (config_types(rt).find_key(type)) return true;
  rt_message(rt, "Configuration Type '" + type + "' not found.");
  return false;
}

// The type that needs no asking: the one that is known already, or the only one there is.
std::optional<std::string> evident_type(Runtime& rt) {
  const std::string& known = rt.common.config_type;
  // A known type that is no longer on file gives a message and then nothing, so that the user is
  // asked.
  if (!is_blank(known)) return type_exists(rt, known) ? std::optional(known) : std::nullopt;

  const Table<ConfigTypeRecord> types = config_types(rt);
  const std::optional<KeyEntry> first = types.rt_keyread(ReadMode::first);
  if (!first) end_menu(rt, coded(92));
  // A second record means that there is a choice to make. With a single type on file, that one is
  // returned.
  return types.rt_keyread(ReadMode::next, *first) ? std::nullopt : std::optional(first->text);
}

std::string ask_type(Runtime& rt) {
  if (config_types(rt).empty()) end_menu(rt, coded(92));
  for (;;) {
    const std::optional<std::string> type = ask_id(rt, type_field, config_types(rt), rt.common.config_type);
    // There is no earlier step to go back to, so the question is simply repeated.
    if (!type) continue;
    if (!is_valid_id(*type)) {
      rt_message(rt, coded(62));
    } else if (type_exists(rt, *type)) {
      return *type;
    }
  }
}

bool wants_new_company(Runtime& rt) {
  const Window window(rt, "080308051075<>");
  return rt_inputyn(rt, "[W08M0103KBH]COMPANY ID NOT FOUND.  DO YOU WANT TO ADD IT (Y/N):[H]<Y005501010>",
                    true)
      .yes();
}

bool enter_company(Runtime& rt, const std::string& id) {
  // Checked before the id reaches the common block, so a reserved or malformed one is never
  // opened.
  if (id == reserved_company_id || !is_valid_id(id)) {
    rt_message(rt, coded(id == reserved_company_id ? 3 : 4));
    return false;
  }
  // MFILEOPN is given no id of its own, so the company must be in the common block before the
  // call.
  rt.common.company_id = id;
  rt_show(rt, "<C032902!", id);
  rt_show(rt, "[M1901K]<>");
  switch (MFILEOPN(rt, Opening::first)) {
    case CompanyState::ready: return true;
    case CompanyState::missing: return wants_new_company(rt) && add_company(rt);
    case CompanyState::being_added:
      // A station that died while it added the company has left only the blank record behind.
      if (forget_abandoned_company(rt)) return wants_new_company(rt) && add_company(rt);
      rt_message(rt, company_being_added);
      break;
    // Neither state gets a message here; the user is asked for a company again.
    case CompanyState::no_system_files:
    case CompanyState::unreadable: break;
  }
  return false;
}

// False when the user goes back to the configuration type.
bool ask_company(Runtime& rt) {
  for (;;) {
    // Redrawn on each round, since a failed attempt leaves its id on the screen.
    draw_screen(rt);
    rt_fkeys(rt, "0 F10 - DOS");
    const std::optional<std::string> id = ask_id(rt, company_field, companies(rt), "");
    if (!id) return false;
    if (enter_company(rt, *id)) return true;
  }
}

}  // namespace

void sign_on(Runtime& rt) {
  // Cleared before the screen is drawn, so that the heading does not show an earlier company.
  rt.common.company_name.clear();
  rt_fkeys(rt, "0 F10 - DOS");
  draw_screen(rt);
  // Must come before evident_type, which already reads the configuration types.
  require_system_files(rt);
  // The evident type serves for the first round only. After that it is reset, so a user who goes
  // back from the company is asked for the type even if there is just one.
  for (std::optional<std::string> type = evident_type(rt);; type.reset()) {
    rt.common.config_type = type ? *type : ask_type(rt);
    // Comes before ask_company, which draws the screen anew and so shows it in the colours of the
    // chosen type.
    use_colours_of_type(rt);
    if (ask_company(rt)) return rt_fkeys(rt, fkey_line);
  }
}

}  // namespace qta::menu
