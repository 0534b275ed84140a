/*
 * Keeps the colour table in use, edits one group of it at a time and moves tables to and from the
 * named sets on disk. Editing works on a copy: pick_group takes it, step changes it, and
 * finish_group puts it into the table or drops it. Whatever changes the table or the copy must be
 * followed by update_window_colours, because windows are drawn from a second table derived from
 * both. The name of the set in use decides where later writes go.
 */
#include "driver/colour_sets.h"

#include <algorithm>

#include "driver/colour_file.h"

namespace qta::driver {
namespace {

enum Word { border, normal, text, field, highlight, title };

constexpr int group_count = std::tuple_size_v<ColourTable>;
constexpr int help_group = 6;
constexpr int sample_group = 9;
constexpr int message_group = 10;

constexpr unsigned foreground_bits = 0x0F;
constexpr unsigned background_bits = 0x70;
constexpr unsigned background_shift = 4;
constexpr unsigned hue_bits = 0x07;
constexpr unsigned highest_plain_attribute = 0x7F;
constexpr int foreground_count = 16;

// The mark goes behind a name padded to seven characters: "HELLO" gives "HELLO", two blanks and
// "P".
std::string backup_name(std::string_view name) { return padded(name, 7) + 'P'; }

void step_foreground(std::uint16_t& word, unsigned step) {
  // Only the low four bits of the sum are kept, so the colour wraps without touching the
  // background: 0x1E with step 3 gives 0x11. A negative step, turned unsigned by the caller, wraps
  // the same way and goes backwards.
  word = static_cast<std::uint16_t>((word & ~foreground_bits) | ((word + step) & foreground_bits));
}

void step_background(std::uint16_t& word, unsigned step) {
  // The mask drops the carry out of the three background bits: 0x71 with step 1 gives 0x01.
  const unsigned background = (word + (step << background_shift)) & background_bits;
  word = static_cast<std::uint16_t>((word & foreground_bits) | background);
}

// The highlight is the inverse of the rest, except in help and message windows.
void step_once(ColourGroup& group, ColourStep what, unsigned step, bool inverse_highlight) {
  switch (what) {
    case ColourStep::background:
      for (Word word : {border, normal, text, field, title}) step_background(group[word], step);
      (inverse_highlight ? step_foreground : step_background)(group[highlight], step);
      break;
    case ColourStep::border:
      for (Word word : {border, title}) step_foreground(group[word], step);
      break;
    case ColourStep::prompts:
      for (Word word : {normal, text}) step_foreground(group[word], step);
      break;
    case ColourStep::input:
      step_foreground(group[field], step);
      (inverse_highlight ? step_background : step_foreground)(group[highlight], step);
      break;
  }
}

}  // namespace

bool is_valid(const ColourGroup& group) {
  return std::all_of(group.begin(), group.end(), [](unsigned word) {
    // The foreground's intensity bit is left out of the comparison, so 0x19, a bright hue on its
    // own dark one, is refused while 0x17 passes. The range test comes first and keeps the shifted
    // value within the eight backgrounds.
    return word <= highest_plain_attribute && (word & hue_bits) != word >> background_shift;
  });
}

int ColourSets::use(std::string_view name) {
  if (load(name) == service_ok && std::all_of(table_.begin(), table_.end(), is_valid)) return service_ok;
  set_table(built_in_monochrome);
  return colour_result::unusable;
}

int ColourSets::save(std::string_view name) {
  if (is_blank(name)) return colour_result::empty_name;
  const int result = store_colour_set(station_, name, table_);
  if (result == service_ok) set_in_use_ = name;
  return result;
}

int ColourSets::edit(std::string_view name) {
  if (is_blank(name)) return colour_result::empty_name;
  const int kept = store_colour_set(station_, backup_name(name), table_);
  const int loaded = load(name);
  // Both steps are tried in either case; a failed load is reported before a failed backup.
  return loaded != service_ok ? loaded : kept;
}

int ColourSets::reset(std::string_view name, ColourReset mode) {
  if (is_blank(name)) return colour_result::empty_name;
  // A set that is not in the file yet still gets its table, which the caller then saves.
  load(name);
  switch (mode) {
    case ColourReset::monochrome: set_table(built_in_monochrome); break;
    case ColourReset::colour: set_table(built_in_colours); break;
    case ColourReset::as_kept:
      if (read_colour_set(station_, backup_name(name), table_) != service_ok) return colour_result::no_backup;
      // read_colour_set wrote straight into table_, past set_table, so the window colours must be
      // brought up to date here.
      update_window_colours();
      break;
    default: return colour_result::bad_mode;
  }
  return writes_held_ ? service_ok : write_set_in_use();
}

int ColourSets::copy(std::string_view from, std::string_view to) {
  if (is_blank(from) || is_blank(to)) return colour_result::empty_name;
  ColourTable table{};
  // Read into a local table, so the one in use stays as it is. Any read error is answered as
  // not_found.
  if (read_colour_set(station_, from, table) != service_ok) return colour_result::not_found;
  return store_colour_set(station_, to, table);
}

int ColourSets::remove(std::string_view name) {
  if (const int result = erase_colour_set(station_, name); result != service_ok) return result;
  const int result = erase_colour_set(station_, backup_name(name));
  // A set without a backup is still removed successfully.
  return result == colour_result::not_found ? service_ok : result;
}

int ColourSets::pick_group(int group) {
  if (group < 1 || group > group_count) return colour_result::bad_group;
  picked_group_ = group;
  // Groups count from 1 but the array from 0: group 9 is table_[8]. Picking another group before
  // finishing drops the earlier work copy.
  work_copy_ = table_[group - 1];
  update_window_colours();
  return service_ok;
}

void ColourSets::step(ColourStep what, int step) {
  if (picked_group_ == 0) return;
  const bool inverse_highlight = picked_group_ != help_group && picked_group_ != message_group;
  // After a full round the colours repeat: this step cannot make the group valid, and changes nothing.
  ColourGroup stepped = work_copy_;
  // Failed tries add up in `stepped`, so invalid colours are skipped: a border step of 1 from 0x10
  // passes over 0x11 and lands on 0x12 if the rest of the group is valid. Sixteen tries go round
  // all foregrounds, and twice round the eight backgrounds.
  for (int tries = 0; tries < foreground_count; ++tries) {
    step_once(stepped, what, static_cast<unsigned>(step), inverse_highlight);
    if (is_valid(stepped)) {
      work_copy_ = stepped;
      update_window_colours();
      return;
    }
  }
}

int ColourSets::finish_group(bool keep) {
  if (picked_group_ == 0) return colour_result::bad_group;
  if (keep) table_[picked_group_ - 1] = work_copy_;
  // Cleared before the update below, so that the ninth group shows its own colours again.
  picked_group_ = 0;
  update_window_colours();
  return keep && !writes_held_ ? write_set_in_use() : service_ok;
}

int ColourSets::load(std::string_view name) {
  const int result = read_colour_set(station_, name, table_);
  update_window_colours();
  // Forgotten even when the read fails: the table then still holds the earlier colours, and a
  // later write must not put them under either name.
  set_in_use_.reset();
  if (result == service_ok) set_in_use_ = name;
  return result;
}

int ColourSets::write_set_in_use() {
  return set_in_use_ ? rewrite_colour_set(station_, *set_in_use_, table_) : colour_result::not_found;
}

void ColourSets::set_table(const ColourTable& table) {
  table_ = table;
  update_window_colours();
}

void ColourSets::update_window_colours() {
  window_colours_ = table_;
  // The edited group's own entry keeps the table's colours: while group 3 is edited, only entry 8
  // shows the work copy.
  if (picked_group_ != 0) window_colours_[sample_group - 1] = work_copy_;
}

}  // namespace qta::driver
