/*
 * Takes the ID from the first source that gives one; the file is opened just to see whether it is
 * there.
 */
#include "addon/screens/terminal_id.h"

#include "addon/library/file_access.h"
#include "addon/library/options.h"
#include "addon/screens/input_loop.h"

namespace qta::addon {

std::optional<std::string> Get_Term_Id(Station& station, const Arguments& arguments, ScreenLibrary& screens,
                                       int prompt_screen) {
  constexpr std::size_t id_length = 2;
  if (!open_shared(station.files(), "TERMID.D@@", Access::read)) return "";

  std::string id = first_option(arguments, Option::terminal_id).value_or("");
  if (id.empty()) id = station.environment.get("QTXID").value_or("");
  if (id.empty()) {
    id = trimmed(ask_text(screens, prompt_screen).value_or(""));
    // Esc and a blank answer both arrive here as an empty string.
    if (id.empty()) return std::nullopt;
    // A typed 7 becomes 07.
    if (id.size() < id_length) id.insert(0, "0");
  }
  return capitals(id.substr(0, id_length));
}

}  // namespace qta::addon
