#pragma once

#include <memory>

#include "platform/console.h"
#include "platform/streams.h"

namespace qta {

// The process's own standard input, output and error. The console must outlive them.
std::unique_ptr<Streams> make_standard_streams(Console& console);

}  // namespace qta
