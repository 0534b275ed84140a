#pragma once

#include <array>
#include <string>
#include <vector>

#include "support/fields.h"

// The plain files in which additional modules hand data to a module, in that module's directory. Record 1
// begins with the header, and the data records follow. Dates are month/day/year.

namespace qta {

struct TransferHeader {
  Text<12> xfer_name;        //  0 as the file was created
  Text<8> xfer_created;      // 12
  Text<8> xfer_posted_date;  // 20
  Text<9> xfer_written;      // 28 decimal
  Text<9> xfer_posted;       // 37 decimal

  static TransferHeader fresh(std::string_view name, std::string_view date, std::int64_t written = 0) {
    return {.xfer_name = Text<12>(name),
            .xfer_created = Text<8>(date),
            .xfer_written = Text<9>(zero_padded(written, 9)),
            .xfer_posted = Text<9>(zero_padded(0, 9))};
  }

  int written() const { return leading_number(xfer_written); }
  int posted() const { return leading_number(xfer_posted); }
  bool empty() const {
    return leading_number(xfer_created) == 0 && leading_number(xfer_posted_date) == 0 && written() == 0 &&
           posted() == 0;
  }
};
static_assert(sizeof(TransferHeader) == 46);

// Record 1 of a file of such data records.
template <DiskRecord Record>
struct HeaderRecord : TransferHeader {
  Text<sizeof(Record) - sizeof(TransferHeader)> unused;
};

// A whole new file.
template <DiskRecord Record>
std::string transfer_file_content(std::string_view name, std::string_view date,
                                  const std::vector<Record>& records) {
  std::string content =
      padded(bytes_of(TransferHeader::fresh(name, date, std::ssize(records))), sizeof(Record));
  for (const Record& record : records) content += bytes_of(record);
  return content;
}

struct GlTransferRecord {
  Text<8> line_date;          //  0
  Text<6> line_account;       //  8
  Text<8> line_reference;     // 14
  Text<8> unused_22;          // 22
  Text<25> line_description;  // 30
  Double line_amount;         // 55 a debit is positive
  char line_posted = ' ';     // 63 'Y' once an import has posted it
  Text<2> line_period;        // 64
  Text<62> unused_66;         // 66

  static std::string file_name(const std::string& addon_code, std::string_view period,
                               const std::string& company_id) {
    return trimmed(addon_code + "GL" + std::string(period) + "X.D" + company_id);
  }
};
static_assert(sizeof(GlTransferRecord) == 128);

// A receipt is its heading and total records, followed by two tax details.
struct PosTransferRecord {
  static constexpr char heading = 'H';
  static constexpr char total = 'T';
  static constexpr char tax_detail = 'D';

  Text<6> customer_id;       //  0
  Text<2> transaction_code;  //  6 "SA", "PA" or "RE"
  Text<6> unused_8;          //  8
  Double amount;             // 14 with the tax
  Text<8> date;              // 22
  Text<17> unused_30;        // 30
  char product_code = ' ';   // 47
  Text<18> unused_48;        // 48
  Single tax_amount;         // 66
  Text<11> unused_70;        // 70
  Int32 receipt_number;      // 81
  char record_type = ' ';    // 85
  Text<1> unused_86;         // 86
  Double gift_amount;        // 87 the part of a payment made with gift certificates

  static std::string file_name(const std::string& generation, const std::string& company_id) {
    return "PSAR" + generation + "X.D" + company_id;
  }
};
static_assert(sizeof(PosTransferRecord) == 95);

// A receipt's first detail holds the taxable amount under each tax table, and its second the tax.
struct PosTaxDetailRecord {
  static constexpr std::size_t table_count = 10;

  std::array<Double, table_count> amounts;           //  0
  Text<1> unused_80;                                 // 80
  Int32 receipt_number;                              // 81
  char record_type = PosTransferRecord::tax_detail;  // 85
  Text<9> unused_86;                                 // 86
};
static_assert(sizeof(PosTaxDetailRecord) == sizeof(PosTransferRecord));

struct InvTransferRecord {
  Text<19> item_id;          //  0
  Text<25> serial_number;    // 19
  Text<8> date;              // 44
  Text<3> transaction_code;  // 52
  Text<1> unused_55;         // 55
  Double quantity;           // 56 its sign does not count
  Double unit_price;         // 64
  Double unit_cost;          // 72 the import takes the item's own
  Text<10> unused_80;        // 80

  static std::string file_name(const std::string& addon_code, const std::string& company_id) {
    return addon_code + "INX.D" + company_id;
  }
};
static_assert(sizeof(InvTransferRecord) == 90);

// What is known about the sale of a serial item. Zero bytes in its texts read as blanks.
struct InvSerialTransferRecord {
  Text<19> item_id;        //   0
  Text<25> serial_number;  //  19
  Text<8> first_date;      //  44
  Text<8> second_date;     //  52
  Text<25> first_text;     //  60
  Text<6> second_text;     //  85
  Text<8> unused_91;       //  91
  Text<25> third_text;     //  99
  Text<20> unused_124;     // 124

  static std::string file_name(const std::string& addon_code, const std::string& company_id) {
    return addon_code + "INSTX.D" + company_id;
  }
};
static_assert(sizeof(InvSerialTransferRecord) == 144);

struct PayTransferRecord {
  Text<6> employee_number;  //  0
  char pay_type = ' ';      //  6 'H' hourly
  char shift = ' ';         //  7 '1' to '3'; '0' counts as '1'
  Text<16> unused_8;        //  8
  char hours_type = ' ';    // 24 'R' regular, '1' and '2' overtime
  Text<8> unused_25;        // 25
  Double hours;             // 33
  Text<87> unused_41;       // 41

  static std::string file_name(const std::string& addon_code, const std::string& company_id) {
    return addon_code + "PRX.D" + company_id;
  }
};
static_assert(sizeof(PayTransferRecord) == 128);

}  // namespace qta
