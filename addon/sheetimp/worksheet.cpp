/*
 * Recognises worksheet files and reads just enough of them to describe their columns. The reader
 * walks through the records and hands each one to a scanner, which collects widths, column names
 * and the first data cells until it meets a record beyond them. Damage found on the way ends in an
 * empty result, not in an error for the program.
 */
#include "addon/sheetimp/worksheet.h"

#include "addon/library/byte_stream.h"
#include "addon/library/file_access.h"

namespace qta::addon {
namespace {

// Relies on the cell types having consecutive numbers, 13 to 16.
bool is_cell(SheetRecordType type) {
  return type >= SheetRecordType::integer && type <= SheetRecordType::formula;
}

// A body may be longer than the structure, as cells are, but a shorter one raises the error that
// read_worksheet_head catches.
template <DiskRecord Body>
Body start_of(std::string_view body) {
  if (body.size() < sizeof(Body)) interror(IE_IMPFIND, RC_SHORTREAD);
  return record_from<Body>(body);
}

// Skips the cell head, cuts at the zero byte and drops the alignment character: ^Total followed by
// zero gives Total.
std::string label_text(std::string_view body) {
  const std::string text = slice(body, sizeof(CellHead));
  return slice(text.substr(0, text.find('\0')), 1);
}

class HeadScanner {
 public:
  // False at the first record that lies beyond the head.
  bool take(SheetRecordType type, std::string_view body) {
    // Widths count only before the first cell.
    if (type == SheetRecordType::column_width && !name_row_) {
      const auto width = start_of<ColumnWidth>(body);
      head_.widths.emplace(width.column, width.width);
    }
    return is_cell(type) ? take_cell(type == SheetRecordType::label, body) : type != SheetRecordType::end;
  }

  std::optional<WorksheetHead> result() {
    if (!name_row_) return std::nullopt;
    head_.data_row = data_row_.value_or(*name_row_ + 1);
    return head_;
  }

 private:
  // With cells in rows 2, 2, 4, 4 and 5, row 2 gives the names, row 4 the data, and the cell in
  // row 5 ends the scan.
  bool take_cell(bool is_label, std::string_view body) {
    const auto cell = start_of<CellHead>(body);
    const int row = cell.row;
    if (!name_row_) name_row_ = row;
    if (!data_row_ && row == name_row_) {
      if (is_label) head_.labels.emplace(cell.column, label_text(body));
      return true;
    }
    if (!data_row_) data_row_ = row;
    if (row == data_row_) head_.data_cells.emplace(cell.column, DataCell{is_label, cell.format});
    return row == data_row_;
  }

  WorksheetHead head_;
  std::optional<int> name_row_;
  std::optional<int> data_row_;
};

}  // namespace

bool is_worksheet(File& file) {
  struct Beginning {
    SheetRecordHead head;
    UInt16 version;
  };
  const auto bytes = read_bytes(file, 0, sizeof(Beginning));
  if (!bytes) return false;
  const auto [head, version] = record_from<Beginning>(*bytes);
  return head.type == SheetRecordType::beginning && head.length == sizeof version &&
         version >= oldest_sheet_version && version <= newest_sheet_version;
}

std::optional<WorksheetHead> read_worksheet_head(File& file) {
  try {
    HeadScanner scanner;
    for (ByteReader reader(file, IE_IMPFIND); !reader.peek(1).empty();) {
      // The body is read whole even when its type is ignored, so that the reader stands at the
      // next head.
      const auto head = record_from<SheetRecordHead>(reader.read(sizeof(SheetRecordHead)));
      if (!scanner.take(head.type, reader.read(head.length))) break;
    }
    return scanner.result();
  } catch (const InternalError&) {
    // A worksheet is the user's input: a bad one is passed over and the program goes on.
    return std::nullopt;
  }
}

}  // namespace qta::addon
