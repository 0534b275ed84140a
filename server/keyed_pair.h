#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "server/gate.h"

namespace qta::server {

// "COMP.K@@" for "COMP.D@@". Nothing when the extension is too long or begins with K itself.
std::optional<std::string> index_name_of(std::string_view data_name);

// Makes a data file and its index in place of any of those names, using engine numbers from `free_number` on.
Status create_pair(KeyedFileEngine& engine, FileSystem& files, int free_number, std::string_view name,
                   int record_length, int extend_step, const std::vector<KeyDescription>& keys);

}  // namespace qta::server
