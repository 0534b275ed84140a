#pragma once

#include <array>

#include "records/keyed_layout.h"
#include "support/fields.h"

// The payables files belong to a module outside this suite. These are the beginnings of their records, with
// the fields that our programs use and the keys that the special fixes must rebuild.

namespace qta {

// A day number as keys hold it: "YYMMDD".
std::string key_date(std::int16_t day);

struct VendorRecord {
  Text<6> vendor_id;                //   0
  Text<25> name;                    //   6
  std::array<Text<25>, 3> address;  //  31
  Text<10> postal_code;             // 106
  Zeros<152> unused;                // 116
  Double net_pending;               // 268

  static constexpr const char* piece = "VEND.D";
  static KeyedLayout layout() { return {300, 2048, {unique_key(6)}}; }
  KeyTexts keys() const { return {vendor_id.str()}; }
};
static_assert(sizeof(VendorRecord) == 276);

struct ApInvoiceRecord {
  Text<6> vendor_id;     //   0
  Text<23> invoice;      //   6
  Int16 invoice_date;    //  29
  char state = ' ';      //  31
  Text<8> unused_32;     //  32
  Int16 due_date;        //  40
  Zeros<123> unused_42;  //  42
  char selection = ' ';  // 165
  Int16 payment_date;    // 166

  static constexpr const char* piece = "INV.D";
  static KeyedLayout layout();
  KeyTexts keys() const;
};
static_assert(sizeof(ApInvoiceRecord) == 168);

struct ApDetailRecord {
  static constexpr int vendor_key_number = 3;

  Text<6> vendor_id;  //  0
  Text<23> invoice;   //  6
  Text<4> batch;      // 29
  char kind = ' ';    // 33
  char state = ' ';   // 34
  Text<8> reference;  // 35
  Int16 date;         // 43
  Zeros<14> unused;   // 45
  char line = ' ';    // 59

  static constexpr const char* piece = "DTL.D";
  static KeyedLayout layout();
  KeyTexts keys() const;
};
static_assert(sizeof(ApDetailRecord) == 60);

// Of the checks, job-cost distributions, remit-to addresses and automatic transactions we know only that
// their key 1 begins with the vendor. An address's key is the vendor alone.
struct VendorAttachment {
  Text<6> vendor_id;  // 0
  Text<23> rest;      // 6

  static constexpr const char* checks_piece = "CHKS.D";
  static constexpr const char* job_cost_piece = "JOBC.D";
  static constexpr const char* addresses_piece = "ADDR.D";
  static constexpr const char* automatic_piece = "AUTO.D";
  static KeyedLayout layout() { return {128, 1024, {duplicate_key(29)}}; }
  KeyTexts keys() const { return {vendor_id.str() + rest.trimmed()}; }
};

}  // namespace qta
