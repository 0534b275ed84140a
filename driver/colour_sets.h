#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "driver/service_results.h"
#include "platform/station.h"
#include "records/colour_set.h"

namespace qta::driver {

// Every attribute is plain, does not blink, and can be read on its background.
bool is_valid(const ColourGroup& group);

enum class ColourStep { background, border, prompts, input };

// The colour table in use and the named sets of COLOR.RTM. Answers are those of the colour services.
class ColourSets {
 public:
  explicit ColourSets(Station& station) : station_(station) {}

  const ColourTable& table() const { return table_; }
  // What windows are drawn from: the table, with the work copy of a group that is being edited in place of
  // the ninth group, which sample windows use.
  const ColourTable& window_colours() const { return window_colours_; }
  bool monochrome() const { return table_ == built_in_monochrome; }

  int use(std::string_view name);
  int save(std::string_view name);
  int edit(std::string_view name);
  int reset(std::string_view name, ColourReset mode);
  int copy(std::string_view from, std::string_view to);
  int remove(std::string_view name);

  int pick_group(int group);
  // From 1; 0 while no group is being edited.
  int picked_group() const { return picked_group_; }
  void step(ColourStep what, int step);
  int finish_group(bool keep);
  // While held, finishing a group and a reset leave the file alone, and only save writes the set.
  void hold_writes(bool hold) { writes_held_ = hold; }

 private:
  int load(std::string_view name);
  int write_set_in_use();
  void set_table(const ColourTable& table);
  void update_window_colours();

  Station& station_;
  ColourTable table_ = built_in_colours;
  ColourTable window_colours_ = built_in_colours;
  // Known by its name, since another station may give its place in the file to another set.
  std::optional<std::string> set_in_use_;
  int picked_group_ = 0;
  ColourGroup work_copy_{};
  bool writes_held_ = false;
};

}  // namespace qta::driver
