# shellcheck shell=bash
# Sourced by the scripts: the Debian packages that they need, and how to get them.

BUILD_PACKAGES=(g++ cmake ninja-build)
TEST_PACKAGES=(libgtest-dev libgmock-dev clang-format clang-tidy tmux dosfstools mtools ledger strace)
BENCHMARK_PACKAGES=(libsqlite3-dev)
FUZZ_PACKAGES=(clang libclang-rt-dev)

# Installs those of the named packages that are missing: as root at once, through sudo where it needs no
# password or may ask for one at a terminal. Otherwise it names them and the command that installs them.
need_packages() {
  command -v dpkg-query >/dev/null || return 0 # Not Debian: the build itself says what it lacks.
  local missing=() package
  for package in "$@"; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  local install="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  local as_root="sh -c '$install'"
  if ((EUID == 0)); then
    echo "Installing the missing packages ${missing[*]}" >&2
    DEBIAN_FRONTEND=noninteractive sh -c "$install" >&2 && return 0
    printf 'They could not be installed. This is the command:\n  %s\n' "$install" >&2
    return 1
  fi
  if command -v sudo >/dev/null; then as_root="sudo $as_root"; else as_root="su -c \"$install\""; fi
  printf 'These packages are missing: %s\nThis command installs them:\n  %s\n' "${missing[*]}" "$as_root" >&2
  if command -v sudo >/dev/null && { sudo -n true 2>/dev/null || [[ -t 0 ]]; }; then
    echo "Running it through sudo" >&2
    sudo DEBIAN_FRONTEND=noninteractive sh -c "$install" >&2 && return 0
  fi
  echo "Run that command as root, then try again." >&2
  return 1
}
