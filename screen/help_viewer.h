#pragma once

#include <string_view>

namespace qta {

class Desk;

// Shows a text of the desk's help file page by page, until Enter.
void show_help(Desk& desk, std::string_view code);

}  // namespace qta
