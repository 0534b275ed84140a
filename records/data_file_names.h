#pragma once

#include <string>
#include <string_view>

#include "records/modules.h"

namespace qta {

// Where one generation of a module's data lies.
struct DataFileNames {
  std::string path;
  Module module = Module::gl;
  std::string generation;
  std::string company_id;

  // "AR01CUST.D01" in the module's directory, for the piece "CUST.D".
  std::string operator()(std::string_view piece) const {
    return path + code_of(module) + generation + std::string(piece) + company_id;
  }
  // For the files that all generations share: "PRTRN.D01".
  std::string without_generation(std::string_view piece) const {
    return path + code_of(module) + std::string(piece) + company_id;
  }
};

}  // namespace qta
