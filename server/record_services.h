#pragma once

#include "server/file_set.h"

// The gate's services on the records of one open file.

namespace qta::server {

Status read_record(KeyedFileEngine& engine, const SetFile& file, RecordPosition position,
                   std::span<char> buffer);
Status write_record(KeyedFileEngine& engine, const SetFile& file, RecordPosition position,
                    std::string_view buffer);

// For keyed data files only.
Status add_record(KeyedFileEngine& engine, const SetFile& file, std::string_view record,
                  RecordPosition& position);
Status delete_record(KeyedFileEngine& engine, const SetFile& file, RecordPosition position);
Status describe_file(KeyedFileEngine& engine, const SetFile& file, FileInfo& info);

}  // namespace qta::server
