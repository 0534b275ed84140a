/*
 * Hands ddindex_main to run_executable and returns its result as exit code.
 */
#include "addon/ddindex/ddindex.h"

int main(int argc, char** argv) { return qta::run_executable(argc, argv, qta::addon::ddindex_main); }
