#pragma once

#include <string>
#include <string_view>

namespace qta::ar {

// Right-aligned in ten characters, with whole cents only. What is not above zero is "0.00".
std::string MONEYTEXT(float amount);

// Whether the list is made of pieces of that width, and the item is one of them.
bool INLIST(std::string_view item, std::size_t width, std::string_view list);

// Whether the first six characters are all digits or blanks.
bool ISNUMERICID(std::string_view id);

}  // namespace qta::ar
