/*
 * Works out which modules must be shared along with a given one, from a fixed table of pairs. A
 * row counts when the related module is installed for the company and its condition holds, be that
 * none, point of sale or an option flag.
 */
#include "apps/menu/related_modules.h"

namespace qta::menu {
namespace {

// Besides these, a condition is the position of a flag in the module's options record.
constexpr std::size_t always = 0;
// Too large to be a position in a record, so it cannot be mistaken for a flag.
constexpr std::size_t with_point_of_sale = SIZE_MAX;

struct Relation {
  Module module;
  Module related;
  std::size_t condition;
};

using enum Module;

// A position belongs to the options of the first module in the row: 27 links ap to gl, but jc to
// pr. With pr, ap and ar installed and flags 27 and 29 set, jc yields jc, pr, ar.
constexpr Relation relations[] = {
    {gl, pr, 95},     {gl, ap, 96},     {gl, ar, 97},
    {gl, fa, 98},                                                      //
    {ap, gl, 27},     {ap, jc, 28},                                    //
    {ar, gl, 29},     {ar, si, always}, {ar, in, with_point_of_sale},  //
    {si, ar, always}, {si, in, 232},    {si, ap, 232},                 //
    {in, ar, always}, {in, ap, always},                                //
    {pr, gl, 27},                                                      //
    {fa, gl, 25},                                                      //
    {jc, pr, 27},     {jc, ap, 28},     {jc, ar, 29},                  //
    {po, ap, always}, {po, ar, 29},     {po, in, 29},
};

}  // namespace

// Relations are followed one step only: po brings in ap, but not the gl that ap may use.
std::vector<Module> related_modules(Module module, const CompanyRecord& company, const ModuleOptions& options,
                                    bool point_of_sale) {
  const auto holds = [&](std::size_t condition) {
    return condition == with_point_of_sale ? point_of_sale
                                           : condition == always || options.flag_at(condition);
  };
  std::vector<Module> modules = {module};
  for (const Relation& relation : relations) {
    if (relation.module == module && company.installed(relation.related) && holds(relation.condition)) {
      modules.push_back(relation.related);
    }
  }
  return modules;
}

}  // namespace qta::menu
