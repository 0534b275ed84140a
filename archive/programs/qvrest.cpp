#include "archive/endings.h"
#include "archive/utilities.h"
#include "server/change_journal.h"

// What the files hold is made whole first: a station that died, or a power cut, may have left a change in the
// journal that is still to reach them, and the journal must not later write into files put in their place.
int main(int argc, char** argv) {
  return qta::run_executable(argc, argv, qta::server::after_settling_journal<qta::archive::run_restore>,
                             qta::archive::exit_code::error);
}
