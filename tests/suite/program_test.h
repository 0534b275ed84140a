#pragma once

#include "driver/installed_driver.h"
#include "runtime/frame.h"
#include "server/resident_server.h"
#include "tests/suite/suite_test.h"

namespace qta::test {

// For code that is no program by itself: runs it as the body of one, for company 01 on 15 June 1994.
class ProgramTest : public SuiteTest {
 protected:
  ProgramTest() {
    HandOverBlock block;
    block.entry_flag = '1';
    block.work_date = "06/15/94";
    block.company_id = "01";
    block.module_code = "GL";
    block.config_type = "T1";
    block.mode_letter = 'M';
    driver->dsv_putvalue(bytes_of(block));
  }

  void run_body(const std::function<void(Runtime&)>& body) {
    station.run([&] {
      return run_application(station, [&](Runtime& rt) {
        rt_startup(rt);
        ASSERT_TRUE(rt_startcheck(rt));
        body(rt);
      });
    });
  }

  HandOverBlock hand_over() {
    const ValueBuffer& buffer = driver->value_buffer();
    return record_from<HandOverBlock>({buffer.data.data(), buffer.data.size()});
  }

  ResidentServer server{station};
  InstalledDriver driver{station};
};

}  // namespace qta::test
