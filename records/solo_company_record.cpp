#include "records/solo_company_record.h"

#include <algorithm>

namespace qta {

CompanyRecord SoloCompanyRecord::as_company(std::string_view company_id) const {
  CompanyRecord company;
  company.company_id = company_id;
  company.company_name = company_name;
  company.address_line1 = address_line1;
  company.address_line2 = address_line2;
  company.address_line3 = address_line3;
  company.account_digits = account_digits;
  company.backup_drive = backup_drive;
  company.backup_disk_size = backup_disk_size;
  std::string flags = module_flags.str();
  flags.resize(company.module_flags.size(), module_state::not_installed);
  company.module_flags = flags;
  std::copy(module_paths.begin(), module_paths.end(), company.module_paths.begin());
  return company;
}

}  // namespace qta
