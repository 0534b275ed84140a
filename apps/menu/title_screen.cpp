#include "apps/menu/title_screen.h"

#include "apps/menu/session.h"
#include "runtime/dates.h"

namespace qta::menu {
namespace {

constexpr int box_width = 33;
// Black on light grey. Bright white on it, as the DOS screen had it, all but vanishes in the palettes of
// xterm and of many other terminals, whose light grey is nearly white.
const std::string name_box_attribute = "112";

void say(Runtime& rt, const std::string& attribute, int row, int column, const std::string& text) {
  rt_sayline(rt, "08[" + attribute + "]" + two_digits(row) + two_digits(column) + "<" + text + ">");
}

void draw_name_box(Runtime& rt) {
  const std::string edge(box_width, '\xCD');
  const auto side = [&](int row, const std::string& words) {
    say(rt, name_box_attribute, row, 13, "\xBA" + centred(words, box_width) + "\xBA");
  };
  say(rt, name_box_attribute, 2, 13, "\xC9" + edge + "\xBB");
  for (int row = 3; row <= 9; ++row) side(row, "");
  say(rt, name_box_attribute, 10, 13, "\xC8" + edge + "\xBC");
  side(4, "Q U E R N V A L E");
  side(6, "T A L L Y V A N E");
  side(8, "A C C O U N T I N G");

  for (int row = 3; row <= 10; ++row) say(rt, "000", row, 48, "\xDB\xDB");
  say(rt, "000", 11, 16, std::string(34, '\xDB'));
}

}  // namespace

std::optional<std::string> MLOGIN(Runtime& rt) {
  const Window blank_heading(rt, "06!0101010480<>");
  rt_show(rt, "[W06C]<>");
  const Window title(rt, rt.station.console().monochrome() ? "081102092470<>" : "082302092470<>");
  say(rt, "023", 16, 1, std::string(60, '\xC4'));
  draw_name_box(rt);
  rt_show(rt, "[W08M1324H]Version " + version + "<>");
  rt_show(rt, "[W08M2007H]Date....:<>");

  DayNumber date = rt_today(rt);
  if (rt_form(rt, "[W08M2007]<D001708008>", {date}).key != key::enter) return std::nullopt;
  return date_text(date);
}

}  // namespace qta::menu
