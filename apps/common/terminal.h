#pragma once

#include <string>
#include <string_view>

#include "runtime/runtime.h"

namespace qta {

// The first entry of the environment that contains "QTXID", with its name; empty when there is none.
std::string configuration_entry(const Runtime& rt);

// The terminal's configuration type: the last two characters of that entry, in capitals.
std::string GETTERMID(const Runtime& rt);

// Company IDs and configuration types are two capitals or digits.
bool is_valid_id(std::string_view id);
// No company may have this ID.
inline constexpr std::string_view reserved_company_id = "AT";

}  // namespace qta
