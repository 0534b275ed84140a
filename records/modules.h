#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qta {

// Numbered as the company record and the hand-over block order them.
enum class Module { gl = 1, ap, ar, si, in, pr, fa, jc, po, ut, kv, ao };

// The modules that keep data for a company.
inline constexpr std::size_t data_module_count = 9;
inline constexpr std::array<Module, data_module_count> data_modules = {Module::gl, Module::ap, Module::ar,
                                                                       Module::si, Module::in, Module::pr,
                                                                       Module::fa, Module::jc, Module::po};

constexpr std::size_t module_slot(Module module) { return static_cast<std::size_t>(module) - 1; }
constexpr bool keeps_data(Module module) { return module_slot(module) < data_module_count; }

std::string code_of(Module module);  // "GL"
std::string name_of(Module module);  // "General Ledger"
std::optional<Module> module_with_code(std::string_view code);

}  // namespace qta
