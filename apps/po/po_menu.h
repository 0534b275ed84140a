#pragma once

#include "apps/common/program_switch.h"

namespace qta::po {

// Goes on after a menu item. It returns only when the item that the hand-over block now names is to be run
// by this program.
void PGMSWITCH(Runtime& rt, ItemEnd end);

}  // namespace qta::po
