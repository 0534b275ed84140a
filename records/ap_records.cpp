/*
 * Builds the texts of the payables keys in the order in which layout() lists their lengths, so the
 * two must change together.
 */
#include "records/ap_records.h"

#include "support/day_number.h"

namespace qta {

// Turns "03/15/92" into "920315", so that keys sort by date within a century. A text of fewer than
// six characters makes substr() throw.
std::string key_date(std::int16_t day) {
  const std::string text = date_text(day);
  return text.substr(6, 2) + text.substr(0, 2) + text.substr(3, 2);
}

KeyedLayout ApInvoiceRecord::layout() {
  return {200, 2048, {duplicate_key(30), duplicate_key(13), duplicate_key(12), duplicate_key(36)}};
}

// The parts add up to the lengths in layout(): 6 + 1 + 23 = 30, 1 + 6 + 6 = 13, 6 + 6 = 12 and 6 +
// 1 + 6 + 23 = 36.
KeyTexts ApInvoiceRecord::keys() const {
  const std::string vendor = vendor_id.str();
  return {vendor + state + invoice.str(), state + key_date(due_date) + vendor,
          vendor + key_date(invoice_date), key_date(payment_date) + selection + vendor + invoice.str()};
}

KeyedLayout ApDetailRecord::layout() {
  return {80, 2048, {duplicate_key(10), duplicate_key(16), duplicate_key(21), duplicate_key(22)}};
}

KeyTexts ApDetailRecord::keys() const {
  const std::string vendor = vendor_id.str();
  const std::string day = key_date(date);
  return {batch.str() + day, vendor + kind + reference.str() + line, vendor + day + kind + reference.str(),
          line + reference.str() + state + day + vendor};
}

}  // namespace qta
