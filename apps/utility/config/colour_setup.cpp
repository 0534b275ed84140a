/*
 * Runs the screen on which a configuration type's colours are tried out and stored. COLORSETUP
 * loops over a menu built from the elements table, and edit_element shows the chosen element's
 * sample again after each key that ends it, so a change is seen at once. The sample functions
 * share one contract: they draw into the caller's Sample and return the key that ended them, which
 * edit_element turns into a colour step or the end of the trial. What is typed into a sample is
 * discarded.
 */
#include "apps/utility/config/colour_setup.h"

#include <array>
#include <optional>

#include "apps/utility/config/heading.h"
#include "apps/utility/config/type_records.h"
#include "runtime/colours.h"
#include "runtime/list_menu.h"
#include "runtime/screens.h"

namespace qta::config {
namespace {

const std::string sample_window = "089906201460<";

// Each sample stays on the screen, as window 8, when a key ends it.
Key list_sample(Runtime& rt, std::optional<ListMenu>& list, const char* definition, const MenuItems& items) {
  // Built in the caller's optional, so that the list outlives this function. Choosing an item only
  // starts the choice again; any other result ends the loop.
  list.emplace(rt, definition, items);
  while (list->is_item(list->choose())) continue;
  return rt.common.last_key;
}

// A sample function fills one of the two members and leaves the other empty.
struct Sample {
  std::optional<ListMenu> list;
  std::optional<Window> window;
};

Key menu_sample(Runtime& rt, Sample& sample) {
  return list_sample(rt, sample.list, "{567}08Y00991022005600102< Sample Menu >",
                     {" 1 - Selection 1 <223>", " 2 - Selection 2 <223>"});
}

Key lookup_sample(Runtime& rt, Sample& sample) {
  return list_sample(rt, sample.list, "{567}08Y00991062009600102< Sample Lookup >",
                     {" Inventory Item 1 <223>", " Inventory Item 2 <223>"});
}

Key warning_sample(Runtime& rt, Sample& sample) {
  sample.window.emplace(rt, sample_window + " Sample Error/Warning Message >");
  rt_show(rt, "[W08M0202H]This is a sample message<>");
  // Only the key counts here; the Y or N itself is ignored.
  return rt_inputyn(rt, "[W08M0402H]This is sample response prompt..:[H]<Y{5678}003601223>", true).key;
}

Key help_sample(Runtime& rt, Sample& sample) {
  sample.window.emplace(rt, sample_window + " Sample Help Message >");
  return wait_at(rt, "[W08M0202L]This is a sample help message<I{5678}003201223>").key;
}

Key entry_sample(Runtime& rt, Sample& sample) {
  std::string text = "text  ";
  sample.window.emplace(rt, sample_window + " Sample Data Entry Screen >");
  rt_show(rt, "[W08M0202L]This is a sample prompt<>");
  rt_show(rt, "[W08M0402L]This is a sample data field..:[H]<C003306!", text);
  return rt_inputfield(rt, "[W08M0602L]This is sample input field.:[H]<C{5678}003106223>", text).key;
}

struct Element {
  const char* item;
  int colour_group;
  Key (*show_sample)(Runtime&, Sample&);
};

// The order is that of the menu, and the letters MEHLD in COLORSETUP's menu definition follow it,
// so both have to change together.
constexpr std::array<Element, 5> elements = {{
    {" M - Menus <223>", 3, menu_sample},
    {" E - Error & Warning Messages <223>", 10, warning_sample},
    {" H - Help Messages <223>", 6, help_sample},
    {" L - TableLookup Boxes <223>", 2, lookup_sample},
    {" D - Data Entry <223>", 1, entry_sample},
}};

bool wants_to_keep(Runtime& rt) {
  rt_fkeys(rt, fkey_line);
  const Window window(rt, "07!0117221958<>");
  return rt_inputyn(rt, "[W07M0102KH]Save Color Changes (Y/N)..:[H]<Y003001223>", true).yes();
}

// The hint closes on return, before wants_to_keep opens its own window 07.
Key try_colours(Runtime& rt, const Element& element, Sample& sample) {
  rt_fkeys(rt, "5F5 - BackGround|6 F6 - Border|7 F7 - Prompts |8 F8 - Input|0 F10 - Done");
  const Window hint(rt, "07!0117251952<>");
  rt_show(rt, "[W07M0102KH]Press 'ESC' when finished<>");
  return element.show_sample(rt, sample);
}

// Whether the changes are to be kept.
bool edit_element(Runtime& rt, const Element& element) {
  for (;;) {
    // The old sample closes at the end of each round, and the next one is drawn in the changed
    // colours. At Esc it stays up until the question is answered.
    Sample sample;
    switch (try_colours(rt, element, sample)) {
      case key::f5: rt_colorback(rt, 1); break;
      case key::f6: rt_colorborder(rt, 1); break;
      case key::f7: rt_colorprompt(rt, 1); break;
      case key::f8: rt_colorinput(rt, 1); break;
      case key::escape: return wants_to_keep(rt);
      default: break;
    }
  }
}

}  // namespace

// The set goes into the colour file only when the user is done with it all.
void COLORSETUP(Runtime& rt, const ConfigTypeRecord& type) {
  MenuItems items;
  for (const Element& element : elements) items.push_back(element.item);
  const bool colour = type.monitor_type == ConfigTypeRecord::colour;
  // Lives until the function returns, so it also covers the save at the end.
  const ColourFileHeld held(rt);
  for (;;) {
    repaint(rt);
    show_subject(rt, colour_subject);
    rt_fkeys(rt, "5 F5 - Default|6 F6 - Reset|0 F10 - Done");
    const int choice = choose_from(rt, "{56 0}01Y00031022308570105MEHLD<< Select Item to Configure >", items);
    if (choice == key::f10 || choice == key::shift_f10) break;
    if (choice == key::f5)
      rt_colorreset(rt, type.config_type, colour ? ColourReset::colour : ColourReset::monochrome);
    if (choice == key::f6) rt_colorreset(rt, type.config_type, ColourReset::as_kept);
    // Items count from 1: choice 4 opens elements[3], the lookup sample. Key codes arrive in the
    // same variable and have to lie above the item count, or F5 would open an element too.
    if (choice <= static_cast<int>(elements.size())) {
      const Element& element = elements.at(choice - 1);
      rt_colorbegin(rt, element.colour_group);
      rt_colorend(rt, edit_element(rt, element));
    }
  }
  colours_written(rt, rt_colorsave(rt, type.config_type));
}

}  // namespace qta::config
