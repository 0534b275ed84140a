/*
 * Shows a query configuration as a form and writes each answer straight into the configuration.
 * The constructor ties screen numbers to spans of its fields; edit walks through the entries open
 * to change, and edit_entry reads one answer and returns the Step that decides where the walk goes
 * next. A printer number takes a further path through choose_printer, which checks it against the
 * terminal's printers and passes the chosen one to copy_printer_codes.
 */
#include "addon/kvxconf/config_form.h"

#include <algorithm>

#include "addon/kvxconf/suite_files.h"
#include "addon/screens/input_loop.h"
#include "addon/screens/pick_list.h"
#include "addon/screens/screen_text.h"

namespace qta::addon {
namespace {

constexpr int background_screen = 259;
constexpr int printer_number_screen = 266;
constexpr int printer_list_advice = 283;
constexpr char list_request = '?';

// The printer's number, from 1; nothing after Esc.
std::optional<int> pick_printer(ScreenLibrary& screens, const std::vector<PrinterEntry>& printers) {
  PickList list;
  for (int place = 0; place < std::ssize(printers); ++place) {
    // The list carries numbers from 1, as the field does; choose_printer takes 1 off again to
    // index the printers.
    listadd(list, printers[place].printer_name.trimmed(), place + 1);
  }
  screens.showscreen(printer_list_advice);
  const SavedArea saved(screens.display(), pick_box);
  if (!picklist(screens, list, two_wide_columns, no_screen, PickMode::one)) return std::nullopt;
  return marked_entries(list).front().order;
}

}  // namespace

std::string ConfigForm::Entry::value() const {
  std::string text(field.begin(), field.end());
  // One character is always left, so that zero stays visible: "0132" becomes "132" and "000"
  // becomes "0".
  if (is_number) text.erase(0, std::min(text.find_first_not_of('0'), text.size() - 1));
  return trimmed_right(text);
}

void ConfigForm::Entry::store(std::string_view text) const {
  std::string stored = padded(text, field.size());
  if (is_number) {
    // The blanks must go before the zeros come in front: in a field of three, "66" becomes "066"
    // and an empty text "000".
    stored = trimmed(stored);
    stored.insert(0, field.size() - stored.size(), '0');
  }
  stored.copy(field.data(), field.size());
}

// The entries point into `config`, which must therefore outlive the form. Entries without `edited`
// are shown but never asked for.
ConfigForm::ConfigForm(Station& station, ScreenLibrary& screens, std::string terminal_id, QueryConfig& config)
    : station_(station),
      screens_(screens),
      terminal_id_(std::move(terminal_id)),
      config_(config),
      entries_{
          {.screen = 260, .field = config.first_number.span(), .is_number = true, .edited = true},
          {.screen = 263, .field = config.normal_width.span(), .is_number = true},
          {.screen = printer_number_screen,
           .field = config.printer_number.span(),
           .is_number = true,
           .edited = true},
          {.screen = 268, .field = config.expand_code.span()},
          {.screen = 271, .field = config.compress_code.span()},
          {.screen = 273, .field = config.compressed_width.span(), .is_number = true},
          {.screen = 381, .field = config.setup_code.span()},
          {.screen = 276,
           .field = config.settings.span().subspan(QueryConfig::display_mode_position, 1),
           .edited = true},
          {.screen = 279, .field = config.switches.span().subspan(0, 1), .edited = true},
          {.screen = 281, .field = config.switches.span().subspan(1, 1), .edited = true},
      } {}

void ConfigForm::show() {
  screens_.showscreen(background_screen);
  for (const Entry& entry : entries_) screens_.showinput(entry.screen, entry.value());
}

void ConfigForm::edit() {
  Step step = Step::on;
  for (int place = 0; place >= 0 && place < std::ssize(entries_); place += static_cast<int>(step)) {
    // The step stays as it was, so the walk passes such entries in the direction it was already
    // going. It ends past the last entry or before the first.
    if (!entries_[place].edited) continue;
    // The whole form is drawn afresh because the entry before may have changed more than its own
    // field.
    show();
    step = edit_entry(entries_[place]);
  }
}

ConfigForm::Step ConfigForm::edit_entry(const Entry& entry) {
  const auto typed = getinput(screens_, entry.screen, entry.value());
  if (!typed) return Step::back;
  // A text that starts with '?' is not stored. At the printer number it asks for the list; at any
  // other entry the old value stays and the walk goes on.
  if (!typed->starts_with(list_request)) entry.store(*typed);
  return entry.screen == printer_number_screen ? choose_printer(entry, *typed) : Step::on;
}

ConfigForm::Step ConfigForm::choose_printer(const Entry& entry, const std::string& typed) {
  const std::vector<PrinterEntry> printers = terminal_printers(station_, terminal_id_);
  if (printers.empty()) interror(IE_NOMEM, RC_NOMEM);
  const auto number =
      typed.starts_with(list_request) ? pick_printer(screens_, printers) : leading_number(typed);
  if (!number) return Step::back;
  // With three printers, 0 and 4 lead to the same question again, and 3 selects the entry at index
  // 2.
  if (*number < 1 || *number > std::ssize(printers)) return Step::again;
  // A number picked from the list has not been stored yet, since edit_entry passed over the '?'.
  entry.store(std::to_string(*number));
  copy_printer_codes(printers[*number - 1], config_);
  return Step::on;
}

}  // namespace qta::addon
