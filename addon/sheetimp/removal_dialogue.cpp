/*
 * Removes definitions and views that the user picks from a list, until the list is left. A view of
 * one file stands for that file's definition and goes together with it; a view of several files
 * goes alone. The message for a dictionary in use also lives here and serves the other dialogues.
 */
#include <algorithm>

#include "addon/screens/input_loop.h"
#include "addon/screens/pick_list.h"
#include "addon/sheetimp/actions.h"
#include "addon/sheetimp/screen_numbers.h"

namespace qta::addon {
namespace {

constexpr int keep_definition = 0;

std::optional<View> pick_view(ScreenLibrary& screens, const std::vector<View>& views) {
  PickList list;
  // The entry carries its place in the vector, which leads back to the view after the choice.
  for (int place = 0; place < std::ssize(views); ++place) listadd(list, views[place].name, place);
  screens.showscreen(setupzr::removal_list_advice);
  if (!picklist(screens, list, two_columns, setupzr::removal_list_help, PickMode::one)) return std::nullopt;
  return views[marked_entries(list).front().order];
}

// With views A of 0001 and B of 0001 and 0002, this is true for 0001, so A cannot be removed
// before B.
bool is_joined_with_others(const std::string& file_no, const std::vector<View>& views) {
  return std::any_of(views.begin(), views.end(),
                     [&](const View& view) { return view.files.size() > 1 && view.lists(file_no); });
}

}  // namespace

void show_in_use(ScreenLibrary& screens, std::string_view file) {
  screens.showscreen(setupzr::dictionary_in_use);
  screens.putfield(setupzr::dictionary_in_use, 0, file.substr(0, 60));
  screens.wait_on(setupzr::press_a_key);
}

// Each removal rewrites the dictionary, which must not be open elsewhere meanwhile.
void Remove_Wks(ScreenLibrary& screens, Definitions& definitions) {
  if (!definitions.may_rewrite()) return show_in_use(screens, definitions.dictionary_name());
  for (;;) {
    // Read anew in each round, because a removal changes what can be listed.
    const std::vector<View> views = definitions.views(IE_DDLIST);
    const auto view = pick_view(screens, views);
    if (!view) return;

    const bool of_one_file = view->files.size() == 1;
    if (of_one_file && is_joined_with_others(view->files.front(), views)) {
      screens.wait_on(setupzr::file_in_other_view);
      continue;
    }
    screens.showscreen(of_one_file ? setupzr::removing_definition : setupzr::removing_view);
    // Leaving the menu counts as keeping.
    if (ask_choice(screens, setupzr::removal_menu).value_or(keep_definition) == keep_definition) continue;

    screens.showscreen(setupzr::reorganising);
    const bool removed =
        of_one_file ? definitions.dropdef({view->files.front(), view}) : definitions.drop_view(*view);
    // Another program may have opened the dictionary since the first check; the removal is then
    // refused and nothing has changed.
    if (!removed) show_in_use(screens, definitions.dictionary_name());
  }
}

}  // namespace qta::addon
