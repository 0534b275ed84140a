#pragma once

#include <memory>

#include "platform/console.h"
#include "platform/streams.h"

namespace qta {

// The process's own standard input, output and error. The console must outlive them.
//
// Text is code page 437. It is translated to and from UTF-8 on a terminal, and passes through pipes and
// files as it is. On a terminal Enter reads as a carriage return, and a key without a character as NUL.
std::unique_ptr<Streams> make_standard_streams(Console& console);

}  // namespace qta
