#pragma once

#include "apps/po/purchasing.h"

namespace qta::po {

// The maintenance program: the purge and the options, for as long as the user chooses one of them.
void POKEEP(Runtime& rt);

// Each returns the key that ended its work.
Key POPURGE(const Purchasing& module);
Key POOPTS(const Purchasing& module);

}  // namespace qta::po
