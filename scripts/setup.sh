#!/bin/sh
# Installs what this Debian machine lacks for `make run` (setup.sh run: a
# C++20 compiler and CMake) or for the builds with tests (setup.sh test: also
# GoogleTest, Node.js with npm, and clang with its libFuzzer runtime). Says
# what it installs, and uses sudo only when not root.
set -eu

case "${1:-}" in
run | test) ;;
*)
  echo "usage: $0 run|test" >&2
  exit 2
  ;;
esac

missing=""
need() { missing="$missing $1"; }
hasCommand() { command -v "$1" >/dev/null 2>&1; }
hasPackage() { [ "$(dpkg-query -W -f '${Status}' "$1" 2>/dev/null)" = "install ok installed" ]; }

hasCommand c++ || hasCommand g++ || hasCommand clang++ || need g++
hasCommand cmake || need cmake
if [ "$1" = test ]; then
  hasPackage libgtest-dev || need libgtest-dev
  # The map checks read the written maps with a KeyValues reader from npm.
  hasCommand node || need nodejs
  hasCommand npm || need npm
  # The fuzz targets link clang's libFuzzer runtime, whose package carries
  # clang's major version.
  if hasCommand clang++; then
    runtime="libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev"
    hasPackage "$runtime" || need "$runtime"
  else
    need clang
    need libclang-rt-dev
  fi
fi
[ -n "$missing" ] || exit 0

echo "Installing the missing packages:$missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086 # one word per package
$sudo apt-get install -y -qq --no-install-recommends $missing
