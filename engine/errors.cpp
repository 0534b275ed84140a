#include "engine/errors.h"

#include <string>

#include "platform/endings.h"

namespace qta {

void kffatal(Fatal number) {
  throw StationExit{1, "\nKeyed-file fatal error #" + std::to_string(static_cast<int>(number))};
}

}  // namespace qta
