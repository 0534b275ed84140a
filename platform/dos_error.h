#pragma once

#include <optional>
#include <utility>

namespace qta {

// DOS error numbers. Programs show them and store them, so the values are fixed.
enum class [[nodiscard]] DosError : int{
    none = 0,
    invalid_function = 1,
    file_not_found = 2,
    path_not_found = 3,
    too_many_open_files = 4,
    access_denied = 5,
    invalid_handle = 6,
    not_enough_memory = 8,
    bad_format = 11,
    invalid_drive = 15,
    not_same_device = 17,
    no_more_files = 18,
    // 19 to 31 are critical errors: they reach a caller only after the handler in force gave up.
    write_protected = 19,
    not_ready = 21,
    data_error = 23,
    unknown_media = 26,
    sector_not_found = 27,
    write_fault = 29,
    read_fault = 30,
    general_failure = 31,
    sharing_violation = 32,
    lock_violation = 33,
    disk_full = 39,
    file_exists = 80,
    directory_full = 82,
    invalid_parameter = 87,
};

constexpr bool failed(DosError error) { return error != DosError::none; }
constexpr int error_number(DosError error) { return static_cast<int>(error); }
constexpr bool is_critical(DosError error) {
  return error >= DosError::write_protected && error <= DosError::general_failure;
}

// A value, or the DOS error that kept it from being made.
template <class T>
class [[nodiscard]] DosResult {
 public:
  DosResult(T value) : value_(std::move(value)) {}
  DosResult(DosError error) : error_(error) {}

  explicit operator bool() const { return value_.has_value(); }
  DosError error() const { return error_; }

  T& operator*() & { return value_.value(); }
  const T& operator*() const& { return value_.value(); }
  T operator*() && { return std::move(value_).value(); }
  T* operator->() { return &value_.value(); }
  const T* operator->() const { return &value_.value(); }

 private:
  std::optional<T> value_;
  DosError error_ = DosError::none;
};

}  // namespace qta
