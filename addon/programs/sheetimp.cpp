/*
 * Hands sheetimp_main to run_executable and returns its result as exit code.
 */
#include "addon/sheetimp/sheetimp.h"

int main(int argc, char** argv) { return qta::run_executable(argc, argv, qta::addon::sheetimp_main); }
