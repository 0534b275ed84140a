#pragma once

#include "apps/menu/start_up.h"
#include "driver/installed_driver.h"
#include "records/add_ons.h"
#include "runtime/frame.h"
#include "server/resident_server.h"
#include "tests/suite/suite_test.h"

namespace qta::test {

// Runs the menu alone, so that a test sees which program it names and what it hands over.
class MenuTest : public SuiteTest {
 protected:
  MenuTest() {
    station.environment.set("QTXID", "t1");
    for (const std::string& name : {add_on_file_name, supplemental_company_file_name})
      home.write("C/QTA/" + name, "");
  }

  // The next command, or "" when there is none.
  std::string run_menu(std::string_view tail = "") {
    station.run([&] { return run_application(station, [&](Runtime& rt) { menu::MSTART(rt, tail); }); });
    return driver.next_program().value_or("");
  }

  // The menu only looks whether a program's file is there.
  void provide(const std::string& program) {
    if (!home.exists("C/QTA/" + program)) home.write("C/QTA/" + program, "");
  }

  HandOverBlock hand_over() {
    const ValueBuffer& buffer = driver->value_buffer();
    return record_from<HandOverBlock>({buffer.data.data(), buffer.data.size()});
  }

  CompanyRecord company(const std::string& id) {
    return record_of<CompanyRecord>(home, company_file_name, id);
  }

  ResidentServer server{station};
  InstalledDriver driver{station};
};

}  // namespace qta::test
