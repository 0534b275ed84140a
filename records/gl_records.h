#pragma once

#include <array>
#include <string>
#include <string_view>

#include "records/data_file_names.h"
#include "records/keyed_layout.h"
#include "support/fields.h"

// The records of the general ledger's five files. Debits are positive and credits negative.

namespace qta {

// One figure for each period of a year, with the extra closing period.
class PeriodFigures {
 public:
  static constexpr int most_periods = 13;

  // Periods count from 1.
  Double& operator[](int period) { return figures_.at(period - 1); }
  double operator[](int period) const { return figures_.at(period - 1); }

  // To each of the periods `first` to `last`; to none when `last` is less.
  void add(int first, int last, double amount);
  void add(const PeriodFigures& other);
  double sum(int first = 1, int last = most_periods) const;

 private:
  std::array<Double, most_periods> figures_;
};

// "GL" + generation + piece + company ID in the ledger's directory.
struct GlFileNames {
  std::string path;
  std::string generation;
  std::string company_id;

  std::string master() const { return named("MST.D"); }
  std::string transactions() const { return named("TRN.D"); }
  std::string departments() const { return named("DPT.D"); }
  std::string budget() const { return named("BGT.D"); }
  std::string repeating() const { return named("RPT.D"); }

 private:
  std::string named(const char* piece) const {
    return DataFileNames{path, Module::gl, generation, company_id}(piece);
  }
};

// An account number as records hold it: right-justified in six characters.
std::string account_key_of(int account_number);

struct GlMasterRecord {
  static constexpr char detail = '2';

  Text<6> account_key;            //   0 its last two digits are a department, "00" for none
  Text<25> account_title;         //   6
  char account_type = ' ';        //  31 '1' title, '2' detail, '3' and above totals
  char account_type2 = ' ';       //  32 a detail account takes postings only while this is blank
  Text<6> account_link;           //  33
  char balance_sheet_flag = ' ';  //  39 '1' on the balance sheet
  Double current_activity;        //  40
  Double balance;                 //  48 at the beginning of the current period
  // Balances at the periods' ends for the balance sheet, the periods' net amounts for income accounts. From
  // the current period on, the slots still hold the year before.
  PeriodFigures this_year;     //  56
  PeriodFigures last_year;     // 160
  Double prior_year_balance;   // 264
  Double year_end_balance;     // 272
  Double noncurrent_activity;  // 280 sources "B" and "N"
  Double prior_adjustments;    // 288

  bool takes_postings() const { return account_type == detail && account_type2 == ' '; }
  double adjusted_balance() const { return balance + noncurrent_activity + prior_adjustments; }
  double ending_balance() const { return adjusted_balance() + current_activity; }

  // The key of the account of that number that takes postings.
  static std::string posting_key(std::string_view account_key) { return std::string(account_key) + "2 "; }
  static KeyedLayout layout() { return {296, 2048, {unique_key(8)}}; }
  KeyTexts keys() const { return {account_key.str() + account_type + account_type2}; }
};
static_assert(sizeof(GlMasterRecord) == 296);

// The first record of the master file. It has no key.
struct GlControlRecord {
  static constexpr std::uint32_t record_position = 296;

  Text<6> unused_0;          //  0
  Int16 account_count;       //  6
  Double account_hash;       //  8 the sum of the account numbers
  Single file_line_count;    // 16
  Single period_line_count;  // 20
  Double system_balance;     // 24 the net of all posted lines: zero when the ledger is in balance
  Int16 last_session;        // 32
  char session_open = 'N';   // 34
  Text<261> unused_35;       // 35

  // Negative to take lines off.
  void count_lines(int lines, double amount);
  // After the highest session that the field can hold, the numbers begin again.
  std::int16_t next_session() const { return static_cast<std::int16_t>(last_session % INT16_MAX + 1); }
};
static_assert(sizeof(GlControlRecord) == 296);

// Sources '1' to '5' are the ordinary journals.
namespace source {
inline constexpr char repeating = '6';
inline constexpr char reversing = '7';
inline constexpr char reversal = '8';
inline constexpr char adjustment = '9';
inline constexpr char prior_amounts = '0';
inline constexpr char beginning_balance = 'B';
inline constexpr char non_current = 'N';
}  // namespace source

// A line of the transaction file or of the repeating file.
struct GlTransactionRecord {
  static constexpr int account_key_number = 1;
  static constexpr int reference_key_number = 2;
  // Holds the account of each line that is marked for deletion, and no other line.
  static constexpr int mark_key_number = 3;
  static constexpr char marked = '*';

  Text<6> account_key;     //  0
  Text<25> description;    //  6
  Text<8> reference;       // 31
  char source_code = ' ';  // 39
  Int16 entry_date;        // 40
  Double amount;           // 42
  UInt32 line_extra;       // 50 while marked, the position of the account's master record
  Int16 entry_session;     // 54
  Text<2> posting_period;  // 56 the period that the amount belongs to
  Text<2> entry_period;    // 58 the period in which it was entered
  char line_flag = ' ';    // 60

  static KeyedLayout layout() { return {61, 2048, {duplicate_key(6), duplicate_key(9), duplicate_key(6)}}; }
  KeyTexts keys() const {
    KeyTexts texts;
    keys_into(texts);
    return texts;
  }
  void keys_into(KeyTexts& texts) const {
    texts.resize(2);
    texts[0].assign(account_key.view());
    texts[1].assign(1, source_code).append(reference.view());
  }
  // Imported lines are entered with blanks for the reference.
  KeyTexts keys_without_reference() const { return {account_key.str(), source_code + blanks(8)}; }
};
static_assert(sizeof(GlTransactionRecord) == 61);

struct GlDepartmentRecord {
  Text<2> department_code;  // 0
  Text<25> name;            // 2

  static KeyedLayout layout() { return {27, 2048, {unique_key(2)}}; }
  KeyTexts keys() const { return {department_code.str()}; }
};
static_assert(sizeof(GlDepartmentRecord) == 27);

struct GlBudgetRecord {
  Text<6> account_key;             //   0
  PeriodFigures budget_this_year;  //   6
  Zeros<26> unused;                // 110
  PeriodFigures budget_next_year;  // 136
  Double budget_total;             // 240

  static KeyedLayout layout() { return {248, 2048, {unique_key(6)}}; }
  KeyTexts keys() const { return {account_key.str()}; }
};
static_assert(sizeof(GlBudgetRecord) == 248);

// A line of the summary journal that another module leaves for a period. Its records may be longer.
struct JournalXferRecord {
  Text<6> account_key;     //  0
  char source_code = ' ';  //  6
  Text<8> reference;       //  7
  Int16 entry_date;        // 15
  Text<25> description;    // 17
  Double amount;           // 42

  static KeyedLayout layout() { return {50, 1024, {duplicate_key(6)}}; }
  KeyTexts keys() const { return {account_key.str()}; }
};
static_assert(sizeof(JournalXferRecord) == 50);

}  // namespace qta
