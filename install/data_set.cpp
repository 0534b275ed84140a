/*
 * Runs the installers one after the other on the same site, then closes the runtime's files once.
 */
#include "install/data_set.h"

namespace qta::install {

void install_data(const Site& site) {
  install_system_files(site);
  install_companies(site);
  install_ledger(site);
  install_receivables(site);
  install_outside_modules(site);
  install_purchasing(site);
  install_addon(site);
  install_point_of_sale(site);
  rt_closeall(site.rt);
}

}  // namespace qta::install
