#pragma once

#include <string_view>

#include "platform/station.h"
#include "records/colour_set.h"

// COLOR.RTM in the current directory, opened for each operation. All answer 0, colour_result::not_found
// or a DOS error.

namespace qta::driver {

// `table` changes only when the set is found.
int read_colour_set(Station& station, std::string_view name, ColourTable& table);
// Only into the set's own record.
int rewrite_colour_set(Station& station, std::string_view name, const ColourTable& table);
// Into the set's own record, else the first free one, else at the end. A missing file is created.
int store_colour_set(Station& station, std::string_view name, const ColourTable& table);
int erase_colour_set(Station& station, std::string_view name);

}  // namespace qta::driver
