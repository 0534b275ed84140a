#pragma once

#include <array>
#include <string>

#include "records/keyed_layout.h"
#include "support/fields.h"

// The three purchase-order files. The entry and receiving programs own the fields that have no name here.

namespace qta {

struct PoFileNames {
  std::string path;
  std::string company_id;

  std::string headers() const { return path + "POHEADER.D" + company_id; }
  std::string lines() const { return path + "POLINE.D" + company_id; }
  std::string serials() const { return path + "POSERIAL.D" + company_id; }
};

namespace po_status {
inline constexpr char closed = 'C';
inline constexpr char cancelled = 'V';
inline constexpr char discarded = 'X';  // purged without being shown
// While an order has one of these, the inventory interface cannot be switched.
inline constexpr std::array<char, 2> unfinished = {'M', 'N'};
}  // namespace po_status

struct PoHeaderRecord {
  enum KeyNumber { by_number = 1, by_vendor, by_status };

  Text<6> po_number;                        //   0
  Int16 po_date;                            //   6 a day number
  Text<1> unused_8;                         //   8
  char status = ' ';                        //   9
  Text<1> unused_10;                        //  10
  Text<6> vendor_id;                        //  11
  Text<25> ship_to_name;                    //  17
  std::array<Text<25>, 3> ship_to_address;  //  42
  Text<10> ship_to_postal_code;             // 117
  Text<30> confirm_to;                      // 127
  Text<30> purchaser;                       // 157
  Text<20> purchaser_phone;                 // 187
  Text<15> fob;                             // 207
  Text<15> ship_via;                        // 222
  Text<15> terms;                           // 237
  Int16 receive_by;                         // 252 a day number
  char cert_compliance = 'N';               // 254
  Text<2> unused_255;                       // 255
  Double amount_ordered;                    // 257
  Double amount_received;                   // 265
  Double amount_back_ordered;               // 273
  Text<144> unused_281;                     // 281

  static KeyedLayout layout() { return {425, 2048, {unique_key(6), duplicate_key(6), duplicate_key(1)}}; }
  KeyTexts keys() const { return {po_number.str(), vendor_id.str(), std::string(1, status)}; }
};
static_assert(sizeof(PoHeaderRecord) == 425);

struct PoLineRecord {
  enum KeyNumber { by_order = 1, by_kind, by_item };

  char kind = ' ';           //   0 lines of kind 'I' and 'O' are the order's items
  Text<6> po_number;         //   1
  Text<1> unused_7;          //   7
  char line_type = ' ';      //   8
  Text<18> item_number;      //   9 or a department
  Text<20> description;      //  27
  Text<7> unused_47;         //  47
  Text<10> vendor_item;      //  54
  Text<4> unit;              //  64
  Text<16> unused_68;        //  68
  Double unit_cost;          //  84
  Text<8> unused_92;         //  92
  Double quantity_ordered;   // 100
  Text<8> unused_108;        // 108
  Double quantity_received;  // 116
  Text<36> unused_124;       // 124

  static KeyedLayout layout() { return {160, 4096, {duplicate_key(7), duplicate_key(7), duplicate_key(19)}}; }
  KeyTexts keys() const {
    return {po_number.str() + kind, kind + po_number.str(), line_type + item_number.str()};
  }
};
static_assert(sizeof(PoLineRecord) == 160);

struct PoSerialRecord {
  Text<19> item;           //  0 as key 3 of its line
  Text<25> serial_number;  // 19
  Text<6> po_number;       // 44
  Text<8> unused;          // 50

  static KeyedLayout layout() { return {58, 2048, {duplicate_key(25), unique_key(25)}}; }
  KeyTexts keys() const { return {po_number.str() + item.str(), serial_number.str()}; }
};
static_assert(sizeof(PoSerialRecord) == 58);

}  // namespace qta
