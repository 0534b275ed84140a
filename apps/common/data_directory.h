#pragma once

#include <string>
#include <string_view>

#include "runtime/runtime.h"

// Choosing the directory in which a company keeps a module's data.

namespace qta {

inline constexpr std::size_t data_path_length = 30;
inline const std::string data_path_question =
    "Enter the subdirectory path where you want your data files to be.";

// "C:\QTA\01GLDATA\" below "C:\QTA" or "C:\QTA\".
std::string default_data_path(std::string program_directory, std::string_view company_id, Module module);

enum class [[nodiscard]] DataDirectory{
    ready,
    invalid,      // no path, or one that a company record cannot hold
    declined,     // the user does not want it made
    not_created,  // it could not be made
};

// Checks a typed path and offers to make a directory that is not there; it gives no other message. Unless it
// is invalid, the path comes back trimmed and with a final '\'.
DataDirectory prepare_data_directory(Runtime& rt, std::string& path);

}  // namespace qta
