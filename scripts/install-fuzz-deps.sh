#!/usr/bin/env bash
# Installs the compiler the fuzz targets need: clang 14 and its libFuzzer/sanitizer runtimes.
exec "$(dirname "$0")/install-deps.sh" clang-14 libclang-rt-14-dev
