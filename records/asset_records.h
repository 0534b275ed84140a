#pragma once

#include "records/company_record.h"

// The asset file belongs to a module outside this suite. These are the fields and keys that our programs use.

namespace qta {

struct AssetOptionsRecord {
  ModuleOptionsRecord head;  //  0
  Text<11> unused;           // 26
  Text<2> last_closed_year;  // 37
};

struct AssetRecord {
  Text<6> asset_code;      //   0
  Text<25> name;           //   6
  Text<16> unused_31;      //  31
  Int16 date;              //  47
  Text<3> unused_49;       //  49
  Text<8> group;           //  52
  Zeros<49> unused_60;     //  60
  Double expensed_amount;  // 109
  Double depreciation;     // 117
  Zeros<19> unused_125;    // 125
  Double cost;             // 144

  // The file has no generation.
  static constexpr const char* piece = "ASSET.D";
  static KeyedLayout layout() { return {300, 2048, {unique_key(12), unique_key(12), unique_key(14)}}; }
  KeyTexts keys() const {
    const std::string code = asset_code.str();
    return {code + slice(name, 0, 6), slice(name, 0, 6) + code, code + group.str()};
  }
};
static_assert(sizeof(AssetRecord) == 152);

// The first record of the asset file, with the totals of the assets in the unit of their amounts. It has no
// key.
struct AssetHeaderRecord {
  static constexpr std::uint32_t record_position = 300;

  Int16 asset_count;          //  0
  Double cost;                //  2
  Double depreciation;        // 10
  Double expensed_this_year;  // 18

  // Counts an asset in, or out for a sign of -1.
  void count(const AssetRecord& asset, const AssetOptionsRecord& options, int sign);
};

}  // namespace qta
