#pragma once

#include <span>
#include <string>
#include <vector>

#include "addon/library/query_config.h"
#include "addon/screens/screen_library.h"
#include "records/printer_setup.h"

namespace qta::addon {

// The settings as a form of one-line input screens.
class ConfigForm {
 public:
  ConfigForm(Station& station, ScreenLibrary& screens, std::string terminal_id, QueryConfig& config);

  void show();
  // Walks the entries that can be edited: Enter goes on and Esc back, until either end is passed.
  void edit();

 private:
  enum class Step { back = -1, again = 0, on = 1 };
  struct Entry {
    int screen;
    std::span<char> field;
    bool is_number = false;
    bool edited = false;

    std::string value() const;
    void store(std::string_view text) const;
  };

  Step edit_entry(const Entry& entry);
  Step choose_printer(const Entry& entry, const std::string& typed);

  Station& station_;
  ScreenLibrary& screens_;
  std::string terminal_id_;
  QueryConfig& config_;
  std::vector<Entry> entries_;
};

}  // namespace qta::addon
