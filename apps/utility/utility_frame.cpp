/*
 * Wraps a utility's body in startup, the claim on the suite and the closing steps. The claim comes
 * after startup and before the body, so the body does not run while another program holds the
 * suite.
 */
#include "apps/utility/utility_frame.h"

#include "apps/common/semaphores.h"
#include "runtime/frame.h"

namespace qta {
namespace {

void take_suite_alone(Runtime& rt, const std::string& name) {
  create_semaphore_file(rt, system_semaphore);
  SemaphoreSlot kept_by_server;
  // Returning means the semaphore is taken; otherwise end_utility does not return, and run_utility
  // does not reach the body.
  if (SEMEXCLUSIVE(rt, system_semaphore, kept_by_server) == Semaphore::taken) return;
  end_utility(rt, "Quernvale Tallyvane Accounting or an utility is being run. You can not run " + name +
                      " until Quernvale Tallyvane Accounting or the utility is finished.");
}

}  // namespace

int run_utility(Station& station, const std::string& name, const std::function<void(Runtime&)>& body) {
  return run_application(station, [&](Runtime& rt) {
    trap_errors(rt, [&] {
      rt_startup(rt);
      take_suite_alone(rt, name);
      body(rt);
    });
    end_utility(rt);
  });
}

void end_utility(Runtime& rt) {
  clear_screen(rt);
  rt_end(rt);
}

void end_utility(Runtime& rt, const Message& last_words) {
  rt_message(rt, last_words);
  end_utility(rt);
}

}  // namespace qta
