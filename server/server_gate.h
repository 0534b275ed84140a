#pragma once

#include <memory>

#include "platform/station.h"
#include "server/gate.h"

namespace qta::server {

// A gate with an engine, a file set and semaphores of its own. The station must outlive it.
std::unique_ptr<Gate> make_gate(Station& station);

}  // namespace qta::server
