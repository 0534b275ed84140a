#pragma once

#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace qta::test {

// The keys of a text in the notation of Script::type(). A character outside ASCII may be written in
// UTF-8 or as its byte, and "{{}" is the brace itself. An unknown name fails the test.
std::vector<Key> parse_keys(std::string_view keys);

}  // namespace qta::test
