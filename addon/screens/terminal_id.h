#pragma once

#include <optional>
#include <string>

#include "addon/screens/screen_library.h"
#include "platform/program_entry.h"

namespace qta::addon {

// The terminal ID in capitals, from the /U option, QTXID or the prompt screen. It is empty where
// the suite's terminal file is not at hand, and nothing when the user leaves the prompt.
std::optional<std::string> Get_Term_Id(Station& station, const Arguments& arguments, ScreenLibrary& screens,
                                       int prompt_screen);

}  // namespace qta::addon
