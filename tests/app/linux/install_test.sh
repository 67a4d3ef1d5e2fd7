#!/usr/bin/env bash
# Installs the build into a fresh prefix, checks the layout, and plays a disc
# with the installed program, which must find its files relative to itself.
# Usage: install_test.sh BUILD_DIR PROGRAM_TESTS
set -euo pipefail
build=$1
program_tests=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/tobrin lib/tobrin/libtobrin-calls.so share/tobrin/host/host.html \
            share/tobrin/host/host.js share/tobrin/host/ruffle/ruffle.js share/tobrin/splash.png \
            share/tobrin/tobrin.png share/applications/org.tobrin.Tobrin.desktop \
            share/metainfo/org.tobrin.Tobrin.metainfo.xml share/mime/packages/org.tobrin.Tobrin.xml \
            share/icons/hicolor/256x256/apps/tobrin.png \
            share/locale/zh_CN/LC_MESSAGES/tobrin.mo share/man/zh_CN/man1/tobrin.1.gz; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
compgen -G "$prefix/share/tobrin/host/ruffle/*.wasm" >/dev/null || { echo "no Ruffle wasm"; exit 1; }
# The installed program finds its catalogue relative to itself too.
help=$(env -u LC_ALL LANG=zh_CN.UTF-8 "$prefix/bin/tobrin" --help)
[[ $help == 用法：* ]] || { echo "the installed program speaks no Chinese: $help"; exit 1; }

TOBRIN_TEST_PROGRAM="$prefix/bin/tobrin" "$program_tests" \
  --gtest_filter=ProgramTest.PlaysTheDiscAndAnswersItsCalls
