#pragma once

#include <string>

#include "runtime/runtime.h"

namespace qta::config {

void CFGTITLE(Runtime& rt);
// In place of the product's name, until the next CFGTITLE.
void show_subject(Runtime& rt, const std::string& subject);
// Draws the empty screen and its heading afresh in the colours that are now in force.
void repaint(Runtime& rt);

}  // namespace qta::config
