#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addon/library/work_file.h"

namespace qta::addon {

struct SortParameters {
  std::size_t record_size = 0;
  std::size_t key_position = 0;
  std::size_t key_length = 0;
  std::size_t run_size = 5000;  // records held in memory
};

using WorkFileMaker = std::function<DosResult<WorkFile>()>;

// Sorts records of one size by a key of unsigned bytes, merging each full buffer into one growing
// work file. Records with equal keys stay in the order in which they were given. `module` is
// code 1 of its internal errors.
class SortControl {
 public:
  SortControl(SortParameters parameters, WorkFileMaker opentemp, int module)
      : parameters_(parameters), opentemp_(std::move(opentemp)), module_(module) {}

  void sortput(std::string_view record);
  // The sorted records. This uses the sort up.
  WorkFile sortend() &&;

 private:
  std::string_view key_of(std::string_view record) const;
  void sortflush();

  SortParameters parameters_;
  WorkFileMaker opentemp_;
  int module_;
  std::vector<std::string> buffer_;
  std::optional<WorkFile> sorted_;
  std::size_t sorted_count_ = 0;
};

}  // namespace qta::addon
