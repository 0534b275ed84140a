#pragma once

#include <string>

#include "apps/utility/config/config_files.h"

// The records that belong to a configuration type. Those that answer false have told the user why.

namespace qta::config {

[[nodiscard]] bool DEFAULTPRINTERS(const ConfigFiles& files, const std::string& type);
[[nodiscard]] bool DEFAULTMODPTRS(const ConfigFiles& files, const std::string& type);
// Everything but the type's own record: its colours, its printers and its reports' printers.
[[nodiscard]] bool COPYCFGTYPE(const ConfigFiles& files, const std::string& source, const std::string& type);
[[nodiscard]] bool add_type_record(const ConfigFiles& files, const ConfigTypeRecord& record);

// Removes whatever there is of the type.
void DELETECFGTYPE(const ConfigFiles& files, const std::string& type);

// For the answer of a colour service that writes the colour file.
bool colours_written(Runtime& rt, int result);

}  // namespace qta::config
