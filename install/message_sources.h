#pragma once

#include <map>
#include <string>

// Messages and help texts are written in install/messages/:
//
//   == 002 Account Number
//   The text, wrapped anywhere. A blank line begins a new paragraph, and ~ a new line.
//
// Only a help text has a title behind its code. Lines before the first text are comments. NAME.txt and every
// NAME.anything.txt together make NAME.MSG and NAME.NDX, and the texts of shared.txt go into each help file.

namespace qta::install {

// File name to content. A code that is used twice, or a text that the driver could not show, throws.
std::map<std::string, std::string> build_message_files(const std::string& source_directory);

}  // namespace qta::install
