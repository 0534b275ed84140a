/*
 * Converts the configuration between its file and a structure, one line to a member. Reading and
 * writing go through the same list of members, so the two cannot differ in order.
 */
#include "addon/library/query_config.h"

#include "addon/library/byte_stream.h"
#include "addon/library/file_access.h"

namespace qta::addon {
namespace {

// A line of 80 characters leaves its CR LF unread. That does no harm in the last line, carried_13,
// but would give a member added behind it a blank.
constexpr std::size_t longest_line = 80;

template <class Config, class Visit>
void for_each_line(Config& config, Visit visit) {
  // The comma fold visits the members from left to right, which makes the argument order below the
  // line order of the file.
  const auto visit_all = [&](auto&... lines) { (visit(lines), ...); };
  visit_all(config.first_number, config.normal_width, config.printer_number, config.expand_code,
            config.compressed_width, config.compress_code, config.setup_code, config.settings,
            config.carried_9, config.carried_10, config.switches, config.printer_port, config.carried_13);
}

}  // namespace

DisplayType QueryConfig::display_mode() const {
  // Settings that begin "02" mean colour. Any other character here, a blank included, means
  // detection.
  switch (settings[display_mode_position]) {
    case '1': return DisplayType::monochrome;
    case '2': return DisplayType::colour;
    default: return DisplayType::detect;
  }
}

std::string config_file_name(std::string_view terminal_id) {
  return "zrconfig.d" + std::string(terminal_id.empty() ? "at" : terminal_id);
}

QueryConfig read_config(File& file, int module) {
  ByteReader reader(file, module);
  QueryConfig config;
  for_each_line(config, [&](auto& line) { line = reader.readline(longest_line).value_or(""); });
  return config;
}

QueryConfig Load_Config(Station& station, std::string_view terminal_id, int module) {
  const auto found = pathopen(station, config_file_name(terminal_id), Access::read);
  if (!found) interror(module, RC_NOOPEN);
  return read_config(*found->file, module);
}

std::string config_text(const QueryConfig& config) {
  std::string text;
  // A blank member still writes its CR LF, since dropping the line would shift all later members.
  for_each_line(config, [&](const auto& line) { text.append(line.trimmed()).append(line_end); });
  return text;
}

}  // namespace qta::addon
