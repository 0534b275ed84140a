#pragma once

#include <vector>

#include "apps/menu/company_files.h"

namespace qta::menu {

// The modules whose files the programs of `module` may use, itself first. While somebody works in it, none of
// them can be had alone.
std::vector<Module> related_modules(Module module, const CompanyRecord& company, const ModuleOptions& options,
                                    bool point_of_sale);

}  // namespace qta::menu
