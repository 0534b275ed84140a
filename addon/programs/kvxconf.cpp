/*
 * Hands kvxconf_main to run_executable and returns its result as exit code.
 */
#include "addon/kvxconf/kvxconf.h"

int main(int argc, char** argv) { return qta::run_executable(argc, argv, qta::addon::kvxconf_main); }
