#pragma once

#include <string>

#include "apps/utility/config/config_files.h"

namespace qta::config {

// The dialogue that adds a configuration type. The type's own record is written last, so a type either has
// all its records or does not exist. `record` brings the type and the monitor type to offer, and takes what
// is typed.
void ADDCFGTYPE(const ConfigFiles& files, ConfigTypeRecord& record);

// The list of types. Nothing when it is left.
std::optional<std::string> look_up_type(const ConfigFiles& files, const char* definition,
                                        const std::string& typed);

inline const std::string blank_description =
    "Invalid entry.  Configuration Description field cannot be blank.";

}  // namespace qta::config
