/*
 * Writes the company file from the sample's "companies" table. company_from makes a record of each
 * row, and install_companies collects them and writes the file in one go.
 */
#include "install/data_set.h"

namespace qta::install {
namespace {

CompanyRecord company_from(const Site& site, const TextRow& row) {
  CompanyRecord company;
  company.company_id = row["id"];
  company.company_name = row["name"];
  company.address_line1 = row["address1"];
  company.address_line2 = row["address2"];
  company.address_line3 = row["address3"];
  company.account_digits = "5";
  company.backup_drive = "A";
  company.backup_disk_size = "1.44M";
  // Marks every module as not installed first, so that only the codes in the row are switched on
  // below.
  company.module_flags = std::string(company.module_flags.size(), module_state::not_installed);
  for (const std::string& code : split(row["modules"], ' ')) {
    // A code that belongs to no module throws here, before anything is written.
    const Module module = module_with_code(code).value();
    company.flag(module) = module_state::installed;
    company.set_path(module, site.data_path(row["id"], module));
  }
  return company;
}

}  // namespace

void install_companies(const Site& site) {
  const TextTables tables = site.tables("sample/companies.txt");
  std::vector<CompanyRecord> companies;
  for (const TextRow& row : tables["companies"]) companies.push_back(company_from(site, row));
  site.write_keyed_file(company_file_name, companies);
}

}  // namespace qta::install
