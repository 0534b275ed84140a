#pragma once

#include "records/keyed_layout.h"
#include "support/fields.h"

// What modules outside this suite keep beside the receivables, as far as the special fixes must know it.

namespace qta {

// Point of sale's own facts about a customer.
struct SupplementalCustomerRecord {
  Text<6> customer_id;  // 0
  Text<58> unused;      // 6

  static KeyedLayout layout() { return {64, 1024, {unique_key(6)}}; }
  KeyTexts keys() const { return {customer_id.str()}; }
};

// Invoicing's invoices and their lines, in files without a generation.
namespace invoice_state {
inline constexpr char current = 'C';
inline constexpr char backordered = 'B';
}  // namespace invoice_state

struct InvoiceHeadRecord {
  char state = ' ';        // 0
  Text<6> invoice_number;  // 1
  Text<6> customer_id;     // 7

  static constexpr const char* piece = "INV.D";
  static KeyedLayout layout() { return {128, 1024, {unique_key(7), duplicate_key(7)}}; }
  KeyTexts keys() const { return {state + invoice_number.str(), state + customer_id.str()}; }
};

struct InvoiceLineRecord {
  char state = ' ';        // 0
  Text<6> invoice_number;  // 1
  Text<19> item_id;        // 7

  static constexpr const char* piece = "DET.D";
  static KeyedLayout layout() { return {128, 1024, {duplicate_key(7), duplicate_key(19)}}; }
  KeyTexts keys() const { return {state + invoice_number.str(), item_id.str()}; }
};

}  // namespace qta
