/*
 * Small rules for text that touch no file or screen.
 */
#include "apps/ar/library/text_rules.h"

#include <cmath>

#include "support/number_picture.h"

namespace qta::ar {

std::string MONEYTEXT(float amount) {
  // Single precision can leave an amount just below its last cent.
  constexpr double lift = 0.001;
  // The sum is done in double precision. 19.99 is held as about 19.9899998, which would be cut to
  // 19.98; with the lift it gives 19.99.
  return format_number("#######.##", amount > 0 ? std::floor((amount + lift) * 100) / 100 : 0);
}

bool INLIST(std::string_view item, std::size_t width, std::string_view list) {
  if (width == 0 || list.size() % width != 0) return false;
  // Steps by whole pieces, so "AB" is not found in "CABX", whose pieces are "CA" and "BX". An
  // empty list holds nothing.
  for (std::size_t start = 0; start < list.size(); start += width) {
    if (list.substr(start, width) == item) return true;
  }
  return false;
}

bool ISNUMERICID(std::string_view id) {
  // A shorter or empty ID passes, and so does "123456X", as the seventh character is not looked
  // at.
  return id.substr(0, 6).find_first_not_of("1234567890 ") == std::string_view::npos;
}

}  // namespace qta::ar
