/*
 * Passes the start-up check and CK_PLATFORM to the shared executable wrapper.
 */
#include "server/start_up_check.h"

int main(int argc, char** argv) {
  return qta::run_executable(argc, argv, qta::run_start_up_check, qta::CK_PLATFORM);
}
