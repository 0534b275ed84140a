#pragma once

#include <gmock/gmock.h>

#include "apps/po/order_files.h"
#include "records/po_options.h"
#include "tests/harness/keyed_file_checker.h"
#include "tests/suite/suite_test.h"

namespace qta::test {

using testing::ElementsAre;
using testing::IsEmpty;

inline const PoFileNames sample_orders{"01PODATA\\", "01"};
inline const std::string po_directory = "C/QTA/01PODATA/";
inline const std::string po_options_file = "01PODATA\\POCOMP.D01";
inline const std::string order_file_names[] = {"POHEADER.D01", "POLINE.D01", "POSERIAL.D01"};

// From the title screen into a maintenance item.
inline Script& start_item(Script& script, const std::string& hot_key) {
  return sign_on(script).type("OM" + hot_key);
}

// From the menu to which an item returns, out of the suite.
inline Script& finish(Script& script) { return sign_off(script.see("Maintenance Menu").type("{Shift-F10}")); }

inline void change_orders(const Home& home, const std::function<void(const po::OrderFiles&)>& change) {
  with_files(home, [&](Runtime& rt) {
    const po::OrderFiles files(rt, sample_orders);
    ASSERT_FALSE(rt_openfiles(rt, {files.headers, files.lines, files.serials}));
    change(files);
  });
}

// An order of a vendor who does not exist, with a line of each of the kinds.
inline void add_order(const po::OrderFiles& files, const std::string& number, char status,
                      const std::string& kinds = "I") {
  PoHeaderRecord order{Text<6>(number)};
  order.status = status;
  order.vendor_id = "NOBODY";
  files.headers.add(order);
  for (const char kind : kinds) files.lines.add({kind, order.po_number});
}

// The distinct order numbers in a file, with blanks between them.
template <class Record>
std::string numbers_in(const Home& home, const std::string& name) {
  std::string numbers;
  for (const Record& record : records_of<Record>(home, name)) {
    if (!contains(numbers, trimmed(record.po_number))) numbers += " " + trimmed(record.po_number);
  }
  return trimmed(numbers);
}

// The records of the three files under each of their keys, after a check of their structure.
inline std::vector<std::vector<std::string>> checked_contents(const Home& home) {
  std::vector<std::vector<std::string>> contents;
  for (const std::string& name : order_file_names) {
    const KeyedPair pair = read_keyed_pair(home.path(po_directory + name));
    EXPECT_THAT(keyed_file_faults(pair), IsEmpty()) << name;
    for (int key = 1; key <= (name == "POSERIAL.D01" ? 2 : 3); ++key) {
      std::vector<std::string>& records = contents.emplace_back(records_by_key(pair, key));
      if (key > 1) std::sort(records.begin(), records.end());  // equal keys go by position, which changes
    }
  }
  return contents;
}

class PurchasingTest : public SuiteTest {
 protected:
  Script& start(const std::string& hot_key) { return start_item(script(), hot_key); }

  PoOptionsRecord options() const { return record_of<PoOptionsRecord>(home, po_options_file, "PO"); }
  void change_options(const std::function<void(PoOptionsRecord&)>& change) {
    change_record(home, po_options_file, "PO", change);
  }
  CompanyRecord company() const { return record_of<CompanyRecord>(home, company_file_name, "01"); }
  void set_flag(Module module, char flag) {
    change_record<CompanyRecord>(home, company_file_name, "01",
                                 [&](CompanyRecord& company) { company.flag(module) = flag; });
  }

  std::string orders() const { return numbers_in<PoHeaderRecord>(home, sample_orders.headers()); }
  std::string orders_with_lines() const { return numbers_in<PoLineRecord>(home, sample_orders.lines()); }
};

}  // namespace qta::test
