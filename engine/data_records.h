#pragma once

#include <span>
#include <string_view>

#include "engine/keyed_file.h"

// The records of a fixed-length data file, and the chain of the free ones. Failures are thrown as Failure.

namespace qta::keyed {

// Takes the first free record, or else a new one at the end, and leaves it locked.
FilePosition allocate_record(KeyedFile& file);
// Allocates a record and fills it, and leaves it unlocked. After a failure nothing is allocated.
FilePosition store_record(KeyedFile& file, std::string_view buffer);
// Puts the record at the head of the free chain and releases its lock.
void release_record(KeyedFile& file, FilePosition position);

// The buffer holds at least a record.
void read_record(KeyedFile& file, FilePosition position, std::span<char> buffer);
void write_record(KeyedFile& file, FilePosition position, std::string_view buffer);

}  // namespace qta::keyed
