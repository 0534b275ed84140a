/*
 * Rounds by adding a half to the size without its sign and cutting down, so -2.5 becomes -3.
 */
#include "support/rounding.h"

#include <cmath>

namespace qta {
namespace {

double nearest_whole(double value) {
  const double size = std::floor(std::fabs(value) + 0.5);
  // A size of zero stays without a sign: -0.2 gives 0, not negative zero.
  return value < 0 && size > 0 ? -size : size;
}

}  // namespace

double ROUNDNUM(double value, int places) {
  double scale = 1;
  for (int place = 0; place < places; ++place) scale *= 10;
  return nearest_whole(value * scale) / scale;
}

double FNCENTS(double value) { return nearest_whole(100 * value); }

}  // namespace qta
