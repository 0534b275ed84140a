#pragma once

#include "platform/program_entry.h"

namespace qta::addon {

// SHEETIMP [/Drecord-file] [/Uterminal] [/Wwork-directory\]: defines worksheets in the worksheet
// dictionary, and removes such definitions.
int sheetimp_main(Station& station, const Arguments& arguments);

}  // namespace qta::addon
