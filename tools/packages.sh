# shellcheck shell=bash
# Sourced by the scripts: the Debian packages that they need, and how to get them.

BUILD_PACKAGES=(g++ cmake ninja-build)
TEST_PACKAGES=(libgtest-dev libgmock-dev clang-format clang-tidy tmux dosfstools mtools ledger strace)
BENCHMARK_PACKAGES=(libsqlite3-dev)
FUZZ_PACKAGES=(clang libclang-rt-dev)

# Installs those of the named packages that are missing, or prints the command that would.
need_packages() {
  command -v dpkg-query >/dev/null || return 0 # Not Debian: the build itself says what it lacks.
  local missing=() package
  for package in "$@"; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  local install="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  echo "Installing ${missing[*]}" >&2
  if ((EUID == 0)); then
    DEBIAN_FRONTEND=noninteractive sh -c "$install" >&2 && return 0
  elif command -v sudo >/dev/null; then
    sudo DEBIAN_FRONTEND=noninteractive sh -c "$install" >&2 && return 0
  fi
  printf 'Some packages are missing. Run this as root, then try again:\n  %s\n' "$install" >&2
  return 1
}
