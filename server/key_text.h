#pragma once

#include <string>
#include <string_view>

#include "engine/file_header.h"
#include "server/gate.h"

// How a program's key text becomes a key of the engine:
//
//   text      padded with blanks to the key number's text length
//   length    1 byte: how long the text really is
//   position  4 bytes, high byte first, where the key number allows duplicates

namespace qta::server {

KeyDefinition stored_form(const KeyDescription& key);
// The longest text of an index member.
std::size_t text_length_of(const KeyedFileHeader& member);

std::string stored_key(const KeyedFileHeader& member, std::string_view text, RecordPosition position);
// The same into `key`, whose room is used again: for a caller that makes a key for each of many records.
void store_key(std::string& key, const KeyedFileHeader& member, std::string_view text,
               RecordPosition position);
std::string text_of_key(const KeyedFileHeader& member, std::string_view key);

}  // namespace qta::server
