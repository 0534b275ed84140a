#pragma once

#include <array>
#include <string>

#include "records/company_record.h"

namespace qta {

// The one record of a single-user installation's company file, "COMP.D" and the company ID.
struct SoloCompanyRecord {
  Text<2> key{"CO"};                                     //   0
  Text<25> company_name;                                 //   2
  Text<25> address_line1;                                //  27
  Text<25> address_line2;                                //  52
  Text<25> address_line3;                                //  77
  Text<data_module_count> module_flags;                  // 102
  std::array<Text<30>, data_module_count> module_paths;  // 111
  Text<1> account_digits;                                // 381
  Text<1> backup_drive;                                  // 382
  Text<5> backup_disk_size;                              // 383

  static std::string file_name(std::string_view company_id) { return "COMP.D" + std::string(company_id); }
  static KeyedLayout layout() { return {388, 1024, {unique_key(2)}}; }
  KeyTexts keys() const { return {key.str()}; }

  // The same facts as a multi-user installation keeps them.
  CompanyRecord as_company(std::string_view company_id) const;
};
static_assert(sizeof(SoloCompanyRecord) == 388);

}  // namespace qta
