#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/file.h"
#include "support/fields.h"

// A worksheet file (.WKS, .WK1, .WR1) is a sequence of records, each a head and a body.

namespace qta::addon {

enum class SheetRecordType : std::uint16_t {
  beginning = 0,  // body: the version
  end = 1,
  column_width = 8,
  integer = 13,
  number = 14,
  label = 15,
  formula = 16,
};

inline constexpr std::uint16_t oldest_sheet_version = 0x0404;
inline constexpr std::uint16_t newest_sheet_version = 0x0406;

struct SheetRecordHead {
  Stored<SheetRecordType> type;
  UInt16 length;
};

struct ColumnWidth {
  UInt16 column;
  std::uint8_t width = 0;
};

// Followed by the value. A label's is an alignment character and its text, ended by a zero byte.
struct CellHead {
  std::uint8_t format = 0;
  UInt16 column;
  UInt16 row;
};
static_assert(sizeof(SheetRecordHead) == 4 && sizeof(ColumnWidth) == 3 && sizeof(CellHead) == 5);

struct DataCell {
  bool is_label = false;
  std::uint8_t format = 0;
};

// The top of a worksheet, by column number from 0: the first row that has cells names the columns,
// and the next one shows what they hold.
struct WorksheetHead {
  std::map<int, std::string> labels;
  std::map<int, int> widths;
  std::map<int, DataCell> data_cells;
  int data_row = 0;
};

bool is_worksheet(File& file);
// Nothing for a file without cells, or one that is damaged before the end of its first data row.
std::optional<WorksheetHead> read_worksheet_head(File& file);

}  // namespace qta::addon
