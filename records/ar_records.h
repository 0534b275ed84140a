#pragma once

#include <string>

#include "records/data_file_names.h"
#include "records/gl_records.h"
#include "records/keyed_layout.h"
#include "support/fields.h"

// The records of the seven receivables files. What the customer owes is positive.

namespace qta {

// "AR" + generation + piece + company ID in the module's directory.
struct ArFileNames {
  std::string path;
  std::string generation;
  std::string company_id;

  std::string customers() const { return named("CUST.D"); }
  std::string ship_to() const { return named("SHIP.D"); }
  std::string sales_tax() const { return named("TAX.D"); }
  std::string distribution() const { return named("DIST.D"); }
  std::string transactions() const { return named("TRAN.D"); }
  std::string automatic() const { return named("AUTO.D"); }
  std::string temporary_gl() const { return named("TGLT.D"); }
  // Only a company with point of sale has it.
  std::string supplemental_customers() const { return named("SUP.D"); }

 private:
  std::string named(const char* piece) const {
    return DataFileNames{path, Module::ar, generation, company_id}(piece);
  }
};

namespace ar_code {
inline constexpr std::string_view sale = "SA";
inline constexpr std::string_view payment = "PA";
inline constexpr std::string_view goods_returned = "RE";
}  // namespace ar_code

// A customer's sales, returns or payments. The last two are negative.
struct CustomerActivity {
  Int16 last_date;     //  0 a day number
  Double last_amount;  //  2
  Double total;        // 10
};

struct ArCustomerRecord {
  Text<6> customer_id;            //   0
  Text<25> name;                  //   6
  Text<25> address_line1;         //  31
  Text<25> address_line2;         //  56
  Text<35> address_rest;          //  81
  Text<12> phone;                 // 116
  Text<2> unused_128;             // 128
  char customer_type = ' ';       // 130
  char unused_131 = ' ';          // 131
  char terms_code = ' ';          // 132 '1' to '5', or blank
  Text<53> unused_133;            // 133
  Double net_pending;             // 186 invoices that are not posted yet
  Double balance;                 // 194
  CustomerActivity sales;         // 202
  CustomerActivity returns;       // 220
  CustomerActivity payments;      // 238
  Zeros<26> unused_256;           // 256
  Double net_total;               // 282
  Zeros<24> unused_290;           // 290
  Text<2> first_use_flags{"YY"};  // 314
  Text<144> unused_316;           // 316

  static KeyedLayout layout() { return {460, 2048, {unique_key(6), duplicate_key(1), duplicate_key(10)}}; }
  KeyTexts keys() const { return {customer_id.str(), std::string(1, customer_type), slice(name, 0, 10)}; }
};
static_assert(sizeof(ArCustomerRecord) == 460);

struct ArShipToRecord {
  Text<6> customer_id;     //  0
  Text<6> ship_to_id;      //  6
  Text<25> name;           // 12
  Text<25> address_line1;  // 37
  Text<25> address_line2;  // 62
  Text<47> unused;         // 87

  static KeyedLayout layout() { return {134, 1024, {unique_key(12)}}; }
  KeyTexts keys() const { return {customer_id.str() + ship_to_id.str()}; }
};
static_assert(sizeof(ArShipToRecord) == 134);

struct ArTaxRecord {
  Text<3> tax_code;      //  0
  Text<6> unused_3;      //  3
  Text<20> description;  //  9
  Zeros<214> unused_29;  // 29

  static KeyedLayout layout() { return {243, 1024, {unique_key(3)}}; }
  KeyTexts keys() const { return {tax_code.str()}; }
};
static_assert(sizeof(ArTaxRecord) == 243);

// The ledger accounts of a transaction code with a product code, or of a tax ("ST", "CO", "CI" and a blank).
struct ArDistributionRecord {
  Text<2> code_type;       //  0
  char code_value = ' ';   //  2
  Text<20> description;    //  3
  Text<6> credit_account;  // 23
  Text<6> debit_account;   // 29
  Text<3> unused;          // 35

  static std::string key(std::string_view type, char value) { return padded(type, 2) + value; }

  static KeyedLayout layout() { return {38, 1024, {unique_key(3)}}; }
  KeyTexts keys() const { return {key(code_type, code_value)}; }
};
static_assert(sizeof(ArDistributionRecord) == 38);

// The records with the same customer and invoice number make up a document.
struct ArTransactionRecord {
  static constexpr char open = 'O';
  static constexpr char closed = 'C';

  Text<6> customer_id;       //  0
  Text<6> invoice_number;    //  6 "0" for what belongs to no invoice
  Text<2> transaction_code;  // 12
  Text<2> period;            // 14 the file generation in which it was entered
  Text<2> sequence;          // 16 numbers a document's records; blank is 0
  char product_code = ' ';   // 18
  Int16 date;                // 19 this and the next two are day numbers
  Int16 due_date;            // 21
  Int16 discount_date;       // 23
  Single discount_percent;   // 25
  Double amount;             // 29
  Text<10> description;      // 37
  Text<8> unused;            // 47
  char record_type = open;   // 55

  std::string document() const { return customer_id.str() + invoice_number.str(); }

  static KeyedLayout layout() { return {56, 1024, {duplicate_key(18), duplicate_key(14)}}; }
  KeyTexts keys() const {
    return {document() + transaction_code.str() + period.str() + sequence.str(), document() + period.str()};
  }
};
static_assert(sizeof(ArTransactionRecord) == 56);

// A transaction that is entered for a customer every period.
struct ArAutomaticRecord {
  Text<6> customer_id;  // 0
  Text<2> number;       // 6
  Text<60> unused;      // 8

  static KeyedLayout layout() { return {68, 1024, {unique_key(8)}}; }
  KeyTexts keys() const { return {customer_id.str() + number.str()}; }
};
static_assert(sizeof(ArAutomaticRecord) == 68);

// A ledger line that waits for the summary journal, and has that journal's form.
using ArTemporaryGlRecord = JournalXferRecord;
static_assert(sizeof(ArTemporaryGlRecord) == 50);

}  // namespace qta
