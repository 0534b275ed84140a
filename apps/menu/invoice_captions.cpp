/*
 * Builds the default caption records for the options file as raw bytes. Two structs describe the
 * record layouts, and head() and body() fill one, set its key and copy its bytes into a string.
 * The order and width of the members are therefore the file format itself.
 */
#include "apps/menu/invoice_captions.h"

#include <array>

#include "support/fields.h"

namespace qta::menu {
namespace {

// The numbers at the right are byte offsets from the start of the record; head() takes its offsets
// on the same scale.
struct HeadCaptions {
  Text<2> key;                     //   0
  Int16 unused_2;                  //   2
  std::array<Int16, 53> switches;  //   4 -1 for each thing that is printed
  Text<27> marks;                  // 110
  char last_mark = '*';            // 137
  Text<51> invoice{                // 138
                   " Invoice Number: "
                   "   Invoice Date: "
                   "           Page: "};
  Text<28> addresses{" Sold   To:    Ship   To:   "};  // 189
  Text<26> shipping{"  Ship Via.:   Ship Date: "};     // 217
  Text<44> unused_243;                                 // 243
};
// Since 287 is odd, the struct can have no alignment above 1 and so no padding, which is what
// makes the offsets hold. Two members exchanged would still pass.
static_assert(sizeof(HeadCaptions) == 287);

struct BodyCaptions {
  Text<2> key;                                   //   0
  Text<26> terms{"  Due Date.:   Terms....: "};  //   2
  Text<80> order{                                //  28
                 " Cust I.D.....: "
                 " P.O. Number..: "
                 " P.O. Date....: "
                 " Job/Order No.: "
                 " Salesperson..: "};
  Text<18> item{"Item I.D./Desc."};  // 108
  Text<12> ordered{"   Ordered"};    // 126
  Text<13> shipped{"    Shipped"};   // 138
  Text<6> unit{"  Unit"};            // 151
  Text<13> price{"    Price"};       // 157
  Text<14> net{"      Net"};         // 170
  Text<3> tax{" TX"};                // 184
  Text<68> totals{                   // 187
                  " Subtotal:       "
                  " Tax.....:       "
                  " Payments:       "
                  " Total...:       "};
  std::array<Int16, 11> spacing;  // 255
  Text<10> unused;                // 277
};
static_assert(sizeof(BodyCaptions) == 287);

// Every switch starts at -1, and those at the given offsets become 0. An offset must be even and
// from 4 to 108: 26 is switch (26 - 4) / 2 = 11, counted from 0.
std::string head(std::string_view key, std::initializer_list<int> offsets_switched_off = {}) {
  HeadCaptions captions;
  captions.key = key;
  for (Int16& each : captions.switches) each = -1;
  std::string record(bytes_of(captions));
  for (int offset : offsets_switched_off) store<std::int16_t>(record, offset, 0);
  return record;
}

std::string body(std::string_view key) {
  // Eleven numbers of two bytes fill offsets 255 to 276, so the count must match
  // BodyCaptions::spacing.
  constexpr std::array<std::int16_t, 11> spacing = {1, 0, 0, 3, 1, 20, 0, 1, 4, 2, 2};
  BodyCaptions captions;
  captions.key = key;
  for (std::size_t place = 0; place < spacing.size(); ++place) captions.spacing[place] = spacing[place];
  return std::string(bytes_of(captions));
}

}  // namespace

// "I0" and "I2" differ in the key alone, as do the three bodies. "I4" has 21 of its 53 switches
// off.
std::vector<std::string> default_invoice_captions() {
  return {head("I0"),
          body("I1"),
          head("I2"),
          body("I3"),
          head("I4", {26, 28, 30, 32, 34, 36, 50, 52, 54, 56, 66, 70, 72, 74, 76, 78, 80, 82, 84, 86, 90}),
          body("I5")};
}

}  // namespace qta::menu
