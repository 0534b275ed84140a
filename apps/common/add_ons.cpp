/*
 * Reads the supplemental company records anew at each call and looks for one that matches both the
 * add-on code and the current company.
 */
#include "apps/common/add_ons.h"

#include <algorithm>

#include "runtime/plain_table.h"

namespace qta {

bool ADDONINSTALLED(Runtime& rt, std::string_view addon_code) {
  const auto records = read_records<SuppCompanyRecord>(rt, supplemental_company_file_name);
  return records && std::any_of(records->begin(), records->end(), [&](const SuppCompanyRecord& record) {
           return record.addon_code == addon_code && record.company_id == rt.common.company_id;
         });
}

}  // namespace qta
