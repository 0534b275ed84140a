#pragma once

#include "platform/program_entry.h"

// Both take [/Drecord-file] [/Uterminal].

namespace qta::addon {

// PORTOUT: copies chosen procedures of the master dictionary to a transfer directory.
int portout_main(Station& station, const Arguments& arguments);
// PORTIN: brings chosen procedures of a transfer directory into the master dictionary.
int portin_main(Station& station, const Arguments& arguments);

}  // namespace qta::addon
