#pragma once

#include "install/site.h"

namespace qta::install {

// Every data file of a new installation: system files, templates and the sample companies.
void install_data(const Site& site);

// Its pieces, each in the source file of the same name.
void install_system_files(const Site& site);
void install_companies(const Site& site);
void install_ledger(const Site& site);
void install_purchasing(const Site& site);
void install_point_of_sale(const Site& site);
void install_receivables(const Site& site);
void install_outside_modules(const Site& site);
void install_addon(const Site& site);

}  // namespace qta::install
