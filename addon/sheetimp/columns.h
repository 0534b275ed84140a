#pragma once

#include <map>
#include <string>
#include <string_view>

#include "addon/dictionary/dd_record.h"
#include "addon/library/keywords.h"
#include "addon/sheetimp/worksheet.h"

// The rules by which a worksheet's columns become fields.

namespace qta::addon {

// By column number, from 0.
using ColumnNames = std::map<int, std::string>;

// Makes the text a name that the query language accepts and that no other column has.
std::string normalised_name(std::string_view text, int column, const ColumnNames& names,
                            const Keywords& keywords);
ColumnNames column_names(const WorksheetHead& sheet, const Keywords& keywords);

// Without its file number.
FieldRecord field_for_column(const WorksheetHead& sheet, int column, std::string_view name);

}  // namespace qta::addon
