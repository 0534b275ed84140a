#pragma once

#include <string>
#include <vector>

#include "records/modules.h"

namespace qta::menu {

// The fixed items of a module's groups, from group 1 on, each as "E - Enter Transactions".
using ItemTexts = std::vector<std::vector<std::string>>;

ItemTexts item_texts(Module module, bool point_of_sale);

}  // namespace qta::menu
