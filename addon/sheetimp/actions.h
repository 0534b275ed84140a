#pragma once

#include "addon/library/keywords.h"
#include "addon/screens/screen_library.h"
#include "addon/sheetimp/definitions.h"

// The two dialogues behind the main menu.

namespace qta::addon {

// Returns when the chosen files are done, or on Esc in the first screen.
void Import_Wks(FileSystem& files, ScreenLibrary& screens, Definitions& definitions,
                const Keywords& keywords);
// Returns on Esc in the list.
void Remove_Wks(ScreenLibrary& screens, Definitions& definitions);

// Says that another program has a file of the dictionary, or its work files, open, so that nothing was done.
void show_in_use(ScreenLibrary& screens, std::string_view file);

}  // namespace qta::addon
