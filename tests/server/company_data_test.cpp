#include "records/company_record.h"
#include "records/configuration.h"
#include "records/driver_anchor.h"
#include "records/hand_over_block.h"
#include "served_station.h"

namespace qta::test {
namespace {

struct Anchor : DriverAnchor {
  const ValueBuffer& value_buffer() const override { return value; }
  const ColourTable& colour_table() const override { return colours; }

  ValueBuffer value;
  ColourTable colours{};
};

class CompanyQueries : public testing::Test {
 protected:
  CompanyQueries() {
    station.vectors.driver_anchor = &anchor;
    hand_over("02");
    company.company_id = "02";
    company.company_name = "Second Company";
    company.address_line3 = "Last line";
    company.account_digits = "6";
    company.backup_drive = "A";
    company.backup_disk_size = "1.44M";
    company.flag(Module::ar) = module_state::installed;
    company.set_path(Module::ar, "D:\\");
    make_file(company_file_name, "02", bytes_of(company));
  }

  void hand_over(std::string_view company_id) {
    HandOverBlock block;
    block.work_date = "06/15/94";
    block.company_id = company_id;
    block.config_type = "T1";
    anchor.value.length = sizeof block;
    bytes_of(block).copy(anchor.value.data.data(), sizeof block);
  }

  void make_file(const std::string& name, const std::string& key, std::string_view record) {
    station.create(name, static_cast<int>(record.size()), {{2}});
    ASSERT_EQ(station.open({{name, file_mode::keyed_pair}}), ST_OK);
    station.add(key, record);
    ASSERT_EQ(station.gate.tsv_closeall(), ST_OK);
  }

  // What the service stored; the rest of the buffer must be untouched.
  template <class Service, class... Module>
  std::string ask(Service service, std::size_t length, Module... module) {
    std::string buffer(length, '?');
    const std::size_t stored = (station.vectors.company_data->*service)(buffer, module...);
    EXPECT_EQ(buffer.substr(stored), std::string(length - stored, '?'));
    return buffer.substr(0, stored);
  }

  Home home;
  ServedStation station{home};
  Anchor anchor;
  CompanyRecord company;
};

TEST_F(CompanyQueries, TheDriversValuesComeFromItsAnchor) {
  anchor.colours[0][1] = 0x1F;
  EXPECT_EQ(ask(&CompanyData::tsq_colors, 200), std::string("\0\0\x1F", 3) + std::string(117, '\0'));
  EXPECT_EQ(ask(&CompanyData::tsq_companyid, 9), "02");
  EXPECT_EQ(ask(&CompanyData::tsq_workdate, 9), "06/15/94");
  EXPECT_EQ(ask(&CompanyData::tsq_workdate, 2), "06");
  station.vectors.driver_anchor = nullptr;
  EXPECT_EQ(ask(&CompanyData::tsq_colors, 9) + ask(&CompanyData::tsq_workdate, 9) +
                ask(&CompanyData::tsq_company, 9),
            "");
}

TEST_F(CompanyQueries, TheCompanyIsThatOfTheHandOverBlock) {
  ASSERT_EQ(station.open({{company_file_name, file_mode::keyed_pair}}), ST_OK);
  EXPECT_EQ(ask(&CompanyData::tsq_company, 200), padded("Second Company", 75) + padded("Last line", 25));
  EXPECT_EQ(ask(&CompanyData::tsq_companyx, 20), "6A1.44M");
  EXPECT_EQ(ask(&CompanyData::tsq_module, 40, 3), padded("YD:\\", 31));
  EXPECT_EQ(ask(&CompanyData::tsq_module, 2, 3), "YD");
  EXPECT_EQ(ask(&CompanyData::tsq_module, 40, 10), "");
  hand_over("01");
  EXPECT_EQ(ask(&CompanyData::tsq_company, 200), "");
}

TEST_F(CompanyQueries, ModulesTellTheGenerationAndPeriodThatTheyKeep) {
  for (const std::string name : {"D:\\ARCOMP.D02", "JCCOMP.D02", "FACOMP.D02"}) {
    const std::string code = name.substr(name.find("COMP") - 2, 2);
    make_file(name, code, padded(padded(code, 22) + "0711", 128));
  }
  const std::pair<Module, const char*> cases[] = {{Module::ar, "0711"}, {Module::si, "0711"},
                                                  {Module::jc, "07  "}, {Module::fa, "    "},
                                                  {Module::po, ""},     {Module::ut, ""}};
  for (const auto& [module, answer] : cases) {
    EXPECT_EQ(ask(&CompanyData::tsq_modcomp, 9, static_cast<int>(module)), answer) << code_of(module);
  }
}

TEST_F(CompanyQueries, PrintersAndPasswordComeFromTheSystemCompanyFile) {
  EXPECT_EQ(ask(&CompanyData::tsq_syscomp, 9) + ask(&CompanyData::tsq_utilpw, 9), "");
  const PrinterSetup setup = default_printer_setup("T1");
  make_file(system_company_file_name, "T1", bytes_of(setup));
  home.write("C/QTA/SYSCOMP.D@@", home.read("C/QTA/SYSCOMP.D@@").replace(355, 8, "PASSWORD"));
  EXPECT_EQ(ask(&CompanyData::tsq_syscomp, 400), bytes_of(setup).substr(8, 368));
  EXPECT_EQ(ask(&CompanyData::tsq_utilpw, 9), "PASSWORD");
}

}  // namespace
}  // namespace qta::test
