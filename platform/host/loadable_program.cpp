#include "platform/host/loadable_program.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include "platform/endings.h"
#include "platform/host/posix.h"

namespace qta::host {
namespace {

using FileHeader = ElfW(Ehdr);
using SegmentHeader = ElfW(Phdr);
using SectionHeader = ElfW(Shdr);

template <class Header>
bool read_header(const Descriptor& file, std::uint64_t offset, Header& header) {
  return ::pread(file.number(), &header, sizeof header, static_cast<off_t>(offset)) == sizeof header;
}

// The section table is the last thing in a program, so a copy that was broken off lacks it or has zeros
// there.
bool ends_properly(const Descriptor& file, const FileHeader& header) {
  if (header.e_shnum == 0) return true;
  SectionHeader last{};
  return read_header(file, header.e_shoff + (header.e_shnum - 1U) * sizeof last, last) &&
         last.sh_type != SHT_NULL;
}

// The host's loader maps segments unseen, and touching one that lies beyond the end of the file is fatal.
DosResult<ProgramForm> binary_form(const Descriptor& file, const FileHeader& header, std::uint64_t size) {
  if (header.e_phentsize != sizeof(SegmentHeader) || !ends_properly(file, header))
    return DosError::bad_format;
  bool names_interpreter = false;
  for (unsigned index = 0; index < header.e_phnum; ++index) {
    SegmentHeader segment{};
    if (!read_header(file, header.e_phoff + index * sizeof segment, segment)) return DosError::bad_format;
    if (segment.p_offset > size || segment.p_filesz > size - segment.p_offset) return DosError::bad_format;
    names_interpreter |= segment.p_type == PT_INTERP;
  }
  return header.e_type == ET_DYN && !names_interpreter ? ProgramForm::loadable : ProgramForm::executable;
}

using Library = std::unique_ptr<void, int (*)(void*)>;

// DOS takes a program's critical-error handler away when it ends; here its code is about to go.
int call_entry(decltype(&qta_program_entry) entry, Station& station, const ProgramStart& start) {
  CriticalErrorHandler inherited = station.files().set_critical_error_handler(nullptr);
  station.files().set_critical_error_handler(inherited);
  const CriticalErrorScope scope(station.files(), std::move(inherited));
  return entry(station, start);
}

}  // namespace

DosResult<ProgramForm> program_form(const std::string& host_path) {
  const Descriptor file = open_descriptor(host_path, O_RDONLY);
  FileStatus status{};
  if (!file || ::fstat(file.number(), &status) != 0) return last_error();
  if (!S_ISREG(status.st_mode)) return DosError::access_denied;

  FileHeader header{};
  const bool whole_header = read_header(file, 0, header);
  const std::string_view magic(reinterpret_cast<const char*>(header.e_ident), SELFMAG);
  if (magic.starts_with("#!")) return ProgramForm::executable;
  if (!whole_header || magic != ELFMAG) return DosError::bad_format;
  return binary_form(file, header, static_cast<std::uint64_t>(status.st_size));
}

DosResult<int> run_loadable(const std::string& host_path, Station& station, const ProgramStart& start) {
  Library library(::dlopen(host_path.c_str(), RTLD_NOW | RTLD_LOCAL), ::dlclose);
  void* const entry = library ? ::dlsym(library.get(), "qta_program_entry") : nullptr;
  if (entry == nullptr) return DosError::bad_format;

  // An exception refers to the code that threw it. The endings go on as copies made here, which outlive
  // the program; for anything else the program has to stay loaded.
  try {
    return call_entry(reinterpret_cast<decltype(&qta_program_entry)>(entry), station, start);
  } catch (const ProgramExit& ending) {
    return ending.code;
  } catch (const StationExit& ending) {
    throw StationExit(ending);
  } catch (const HangUp&) {
    throw HangUp();
  } catch (...) {
    static_cast<void>(library.release());
    throw;
  }
}

}  // namespace qta::host
