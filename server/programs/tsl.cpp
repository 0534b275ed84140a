/*
 * Passes the launcher and abnormal_end_code to the same executable wrapper.
 */
#include "server/launcher.h"

int main(int argc, char** argv) {
  return qta::run_executable(argc, argv, qta::run_launcher, qta::abnormal_end_code);
}
