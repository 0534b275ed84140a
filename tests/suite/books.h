#pragma once

#include <string>
#include <vector>

#include "records/gl_options.h"
#include "records/gl_records.h"
#include "tests/suite/suite_test.h"

namespace qta::test {

// A company's ledger as it stands on the disk, in its current generation.
struct Books {
  explicit Books(const Home& home, const std::string& company_id = "01");

  const GlMasterRecord& account(int number) const;
  double activity(int number) const { return account(number).current_activity; }
  // What is wrong with the keyed files, or where the control record and the accounts disagree with the lines.
  std::vector<std::string> faults() const;

  const Home& home;
  GlOptionsRecord options;
  GlFileNames names;
  GlControlRecord control;
  std::vector<GlMasterRecord> accounts;
  std::vector<GlTransactionRecord> lines;
  std::vector<GlTransactionRecord> repeating;
};

// "C/QTA/01GLDATA/GLCOMP.D01" for "01GLDATA\\GLCOMP.D01".
std::string in_program_directory(std::string dos_name);

}  // namespace qta::test
