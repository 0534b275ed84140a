#pragma once

#include "platform/program_entry.h"

namespace qta::addon {

// DDINDEX [/Drecord-file] [/Wwork-directory\]: rebuilds a dictionary's index from its record file.
// The old index stays until the new one is complete.
int ddindex_main(Station& station, const Arguments& arguments);

}  // namespace qta::addon
