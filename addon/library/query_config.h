#pragma once

#include <string>
#include <string_view>

#include "addon/library/display_type.h"
#include "platform/station.h"
#include "support/fields.h"

namespace qta::addon {

// The add-on's configuration file, a line to a member. Only the query program knows what the
// `carried` texts mean; the programs here keep them as they are.
struct QueryConfig {
  Text<3> first_number;
  Text<3> normal_width;
  Text<2> printer_number;
  Text<18> expand_code;  // the three codes are hexadecimal text
  Text<3> compressed_width;
  Text<18> compress_code;
  Text<62> setup_code;
  Text<6> settings;  // the second is the display mode
  Text<5> carried_9;
  Text<8> carried_10;
  Text<8> switches;  // two settings of one character, then six carried characters
  Text<4> printer_port;
  Text<80> carried_13;

  static constexpr std::size_t display_mode_position = 1;
  DisplayType display_mode() const;
};

// The shared file's name for an empty ID.
std::string config_file_name(std::string_view terminal_id);

// Lines missing at the end read as blank. `module` is code 1 of the internal errors.
QueryConfig read_config(File& file, int module);
// A terminal without a file of its own is an error: the shared file is not tried.
QueryConfig Load_Config(Station& station, std::string_view terminal_id, int module);
std::string config_text(const QueryConfig& config);

}  // namespace qta::addon
