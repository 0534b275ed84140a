/*
 * Hands run_backup and the error exit code to run_executable.
 */
#include "archive/endings.h"
#include "archive/utilities.h"

int main(int argc, char** argv) {
  return qta::run_executable(argc, argv, qta::archive::run_backup, qta::archive::exit_code::error);
}
