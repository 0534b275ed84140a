#pragma once

#include <string>

#include "runtime/screens.h"

// The two ends of an installation, which the main menu begins. Both close all files. Where the user will not
// wait for the company record, the module stays marked as being installed.

namespace qta::ar {

Answer ask_to_create_files(Runtime& rt);

// Creates the seven data files and marks the module installed. A file that cannot be created gets a message
// and abandons the item.
void CREATEARFILES(Runtime& rt, const std::string& file_generation);

// Marks the module as not installed and deletes its options.
void UNDOINSTALL(Runtime& rt);

}  // namespace qta::ar
