/*
 * Reads the terminal's configuration type from the station's environment and checks IDs against
 * the rule for such types.
 */
#include "apps/common/terminal.h"

#include "records/configuration.h"

namespace qta {

std::string configuration_entry(const Runtime& rt) {
  for (const std::string& entry : rt.station.environment.entries()) {
    if (contains(entry, "QTXID")) return entry;
  }
  return "";
}

std::string GETTERMID(const Runtime& rt) {
  const std::string entry = configuration_entry(rt);
  // "QTXID=a1" gives "A1", while "QTXID=" gives an empty type.
  return entry.empty() || entry.ends_with('=') ? "" : capitals(entry.substr(entry.size() - 2));
}

bool is_valid_id(std::string_view id) { return is_valid_config_type(id); }

}  // namespace qta
