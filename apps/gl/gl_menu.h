#pragma once

#include <string>
#include <vector>

#include "apps/common/program_switch.h"

// The program switch of the ledger's programs, and the import items that their menus may offer.

namespace qta::gl {

// Undoes an installation that was left unfinished, then ends the program for the next one. It returns only
// when the running program is to serve another item, or the same again.
void PGMSWITCH(Runtime& rt, ItemEnd end);

// The hot keys that are taken: those of the source menu, and those of the imports into the ledger.
std::string IMPORTLETTERS(Runtime& rt);
// A menu item for each additional module that has import parameters for the ledger.
std::vector<std::string> IMPORTITEMS(Runtime& rt);

}  // namespace qta::gl
