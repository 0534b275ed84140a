#pragma once

#include <set>
#include <string>

#include "platform/station.h"

namespace qta::addon {

// The reserved words of the query language. Letter case counts.
using Keywords = std::set<std::string>;

// Reads zrkwd.dat. A word's number and flags matter only to the query program.
Keywords Load_Keywords(Station& station);

}  // namespace qta::addon
