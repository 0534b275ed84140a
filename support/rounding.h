#pragma once

namespace qta {

// To that many decimal places (0 to 9), halves away from zero.
double ROUNDNUM(double value, int places);

// The value in hundredths, as a whole number, halves away from zero.
double FNCENTS(double value);

inline double round_to_cents(double value) { return ROUNDNUM(value, 2); }

}  // namespace qta
