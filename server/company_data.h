#pragma once

#include <cstddef>
#include <span>

namespace qta {

// The server's answers about the running suite (vector 65h). "The company" and "the configuration type" are
// those of the hand-over block that the driver holds. Modules are numbered 1 to 9, as in Module.
//
// Each service fills the buffer as far as its answer goes and returns the number of bytes stored. With no
// answer (no driver, no such file or record, a bad module number) it returns 0 and leaves the buffer alone.
class CompanyData {
 public:
  virtual ~CompanyData() = default;

  // The driver's colour table: 120 bytes.
  virtual std::size_t tsq_colors(std::span<char> buffer) = 0;
  // The company's name and three address lines: 100 bytes.
  virtual std::size_t tsq_company(std::span<char> buffer) = 0;
  // The module's flag in the company record, then its data path: 31 bytes.
  virtual std::size_t tsq_module(std::span<char> buffer, int module) = 0;
  // The four printer entries of the configuration type: 368 bytes.
  virtual std::size_t tsq_syscomp(std::span<char> buffer) = 0;
  // 2 bytes.
  virtual std::size_t tsq_companyid(std::span<char> buffer) = 0;
  // 8 bytes.
  virtual std::size_t tsq_workdate(std::span<char> buffer) = 0;
  // The company's account digits, backup drive and backup disk size: 7 bytes.
  virtual std::size_t tsq_companyx(std::span<char> buffer) = 0;
  // The module's file generation and current period, blank where it keeps none: 4 bytes.
  virtual std::size_t tsq_modcomp(std::span<char> buffer, int module) = 0;
  // The utilities password as the system company file stores it: 8 bytes.
  virtual std::size_t tsq_utilpw(std::span<char> buffer) = 0;
};

}  // namespace qta
