#pragma once

#include <array>

#include "records/company_record.h"

// The inventory files belong to a module outside this suite. These are the fields and keys that our programs
// use. An item ID is a kind ('P' for stock), a department of 3 characters and a number of 15.

namespace qta {

using ItemId = Text<19>;
inline std::string department_of(const ItemId& item_id) { return slice(item_id, 0, 4); }

struct InventoryOptionsRecord {
  ModuleOptionsRecord head;       //  0
  Text<2> unused_26;              // 26
  char serial_tracking = 'Y';     // 28
  Text<40> unused_29;             // 29
  char report_destination = '1';  // 69
};
static_assert(sizeof(InventoryOptionsRecord) == 70);

namespace costing {
inline constexpr char average = 'A';
inline constexpr char last_in_first_out = 'L';
inline constexpr char first_in_first_out = 'F';
inline constexpr char serial = 'U';
}  // namespace costing

struct ItemRecord {
  // Holds a kind and department once, at one of its items.
  static constexpr int department_key_number = 3;

  ItemId item_id;               //   0
  Text<9> unused_19;            //  19
  Text<20> description;         //  28
  Text<13> unused_48;           //  48
  Text<6> vendor_id;            //  61
  Text<10> unused_67;           //  67
  char negative_stock = 'N';    //  77 'N' refuses a sale of more than is on hand
  char costing_method = 'A';    //  78
  char saleable = 'Y';          //  79 'N' is only a component, 'C' a component too
  Double unit_cost;             //  80
  Double inventory_value;       //  88
  Double last_return_cost;      //  96
  Zeros<34> unused_104;         // 104
  Single beginning_quantity;    // 138
  Double sales_amount;          // 142
  Double cost_of_sales;         // 150
  Single quantity_sold;         // 158
  Single quantity_received;     // 162
  Single quantity_returned;     // 166
  Single quantity_adjusted;     // 170
  Single quantity_in_assembly;  // 174 codes ACM and DCM
  Zeros<118> unused_178;        // 178

  bool is_stock() const { return item_id[0] == 'P'; }
  bool has_cost_layers() const {
    return costing_method == costing::last_in_first_out || costing_method == costing::first_in_first_out;
  }
  std::string cost_key() const { return slice(item_id, 1) + costing_method; }

  static constexpr const char* piece = "MST.D";
  static KeyedLayout layout() { return {296, 2048, {unique_key(19), duplicate_key(6), unique_key(4)}}; }
  KeyTexts keys() const { return {item_id.str(), vendor_id.str()}; }
};
static_assert(sizeof(ItemRecord) == 296);

// The cost layers of a LIFO or FIFO item, in the order in which sales consume them.
struct CostRecord {
  static constexpr std::size_t layers = 12;

  Text<19> cost_key;                      //   0
  std::array<Int16, layers> dates;        //  19 the blank date for an empty layer
  std::array<Single, layers> quantities;  //  43
  std::array<Double, layers> unit_costs;  //  91
  Text<layers> merge_marks;               // 187 'N' new, 'Y' merged

  static constexpr const char* piece = "COST.D";
  static KeyedLayout layout() { return {199, 1024, {unique_key(19)}}; }
  KeyTexts keys() const { return {cost_key.str()}; }
};
static_assert(sizeof(CostRecord) == 199);

inline constexpr int serial_key_number = 2;

// A unit that is on hand.
struct SerialItemRecord {
  ItemId item_id;          //  0
  Text<25> serial_number;  // 19
  Double unit_cost;        // 44
  char status = 'A';       // 52

  static constexpr const char* piece = "SERL.D";
  static KeyedLayout layout() { return {53, 1024, {duplicate_key(19), unique_key(25)}}; }
  KeyTexts keys() const { return {item_id.str(), serial_number.str()}; }
};
static_assert(sizeof(SerialItemRecord) == 53);

// A unit that has been sold.
struct SerialTrackingRecord {
  ItemId item_id;          //   0
  Text<20> description;    //  19
  Text<25> serial_number;  //  39
  Int16 first_date;        //  64
  Int16 second_date;       //  66
  Text<25> first_text;     //  68
  Text<6> second_text;     //  93
  Double unit_price;       //  99
  Double unit_cost;        // 107
  Text<25> third_text;     // 115

  static constexpr const char* piece = "TRK.D";
  static KeyedLayout layout() { return {140, 1024, {duplicate_key(19), duplicate_key(25)}}; }
  KeyTexts keys() const { return {item_id.str(), serial_number.str()}; }
};
static_assert(sizeof(SerialTrackingRecord) == 140);

struct InventoryTransactionRecord {
  ItemId item_id;      //  0
  Text<2> generation;  // 19
  Int16 date;          // 21
  Text<3> code;        // 23
  Single quantity;     // 26
  Double unit_price;   // 30
  Double unit_cost;    // 38

  static constexpr const char* piece = "TRAN.D";
  static KeyedLayout layout() { return {46, 1024, {duplicate_key(6), duplicate_key(6), duplicate_key(2)}}; }
  KeyTexts keys() const {
    return {department_of(item_id) + generation.str(), generation.str() + department_of(item_id),
            generation.str()};
  }
};
static_assert(sizeof(InventoryTransactionRecord) == 46);

struct ExtendedDescriptionRecord {
  ItemId item_id;  //  0
  Text<60> text;   // 19

  static constexpr const char* piece = "EXD.D";
  static KeyedLayout layout() { return {128, 1024, {unique_key(19)}}; }
  KeyTexts keys() const { return {item_id.str()}; }
};

// One component of an assembled item.
struct ComponentRecord {
  static constexpr int component_key_number = 2;

  ItemId assembly_id;   //  0
  ItemId component_id;  // 19

  static constexpr const char* piece = "ASM.D";
  static KeyedLayout layout() { return {64, 1024, {duplicate_key(19), duplicate_key(19)}}; }
  KeyTexts keys() const { return {assembly_id.str(), component_id.str()}; }
};

// Point of sale's own facts about an item.
struct SupplementalItemRecord {
  ItemId item_id;     //  0
  Text<20> bar_code;  // 19

  static constexpr const char* piece = "SUP.D";
  static KeyedLayout layout() { return {64, 1024, {unique_key(19), duplicate_key(20), duplicate_key(15)}}; }
  KeyTexts keys() const { return {item_id.str(), bar_code.str(), slice(item_id, 4)}; }
};

}  // namespace qta
