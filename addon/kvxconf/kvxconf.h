#pragma once

#include "platform/program_entry.h"

namespace qta::addon {

// KVXCONF [/Uterminal]: edits the add-on's configuration file. Ends with 1 after any failure.
int kvxconf_main(Station& station, const Arguments& arguments);

}  // namespace qta::addon
