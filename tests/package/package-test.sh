#!/usr/bin/env bash
# The project as its users take it in, run by CTest:
#
#   package-test.sh installed  SOURCE BUILD   install BUILD to a temporary prefix; build and
#       run the example program against it with find_package (C++17, and a user's own Form.h
#       and Timer.h first on the include path) and with pkg-config, and the Qt program with
#       its QMainWindow (examples/qt-mainwindow) with find_package; make the
#       Debian package and look inside it.
#   package-test.sh subproject SOURCE         configure a user's project that adds SOURCE
#       with add_subdirectory(... EXCLUDE_FROM_ALL) where GoogleTest and Google Benchmark
#       cannot be found, build its program, and check that its CTest holds only its own test
#       and that nothing was written into its top build folder.
#
# Everything is made in one temporary folder, removed at the end.
set -euo pipefail

mode=$1
source_dir=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/lumo-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
jobs=$(nproc 2>/dev/null || echo 2)
shadow=$source_dir/tests/package/shadow

fail() {
  echo "package-test: $*" >&2
  exit 1
}

# Runs a Qt program on the offscreen platform for two seconds: it must still be running
# then (timeout's exit code 124), not have failed at start-up.
runs_for_two_seconds() {
  local status=0
  QT_QPA_PLATFORM=offscreen timeout 2 "$@" || status=$?
  [[ $status -eq 124 ]] || fail "$1 ended with exit code $status before it was stopped"
}

installed() {
  local build_dir=$1 prefix=$work/prefix
  cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" ||
    { cat "$work/install.log"; fail "cmake --install failed"; }

  # Only the public headers, all under lumo/.
  local outside
  outside=$(cd "$prefix/include" && find . -type f ! -path './lumo/*')
  [[ -z $outside ]] || fail "installed headers outside include/lumo/: $outside"
  [[ -f $prefix/include/lumo/Form.h && -f $prefix/include/lumo/Status.h &&
     -f $prefix/include/lumo/headless/HeadlessWidgetset.h ]] || fail "public headers missing"
  [[ $(cd "$prefix/include/lumo/qt" && ls | tr '\n' ' ') == "QtImage.h QtStatusBar.h QtWidgetset.h " ]] ||
    fail "include/lumo/qt/ holds other than QtImage.h, QtStatusBar.h and QtWidgetset.h: $(ls "$prefix/include/lumo/qt")"
  [[ -x $prefix/bin/lumo-form ]] || fail "lumo-form is not installed"

  echo "== find_package, C++17, a user's Form.h and Timer.h first on the include path"
  cmake -S "$source_dir/examples/minimal" -B "$work/example" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_STANDARD=17 -DCMAKE_CXX_FLAGS="-I$shadow" \
    >"$work/configure.log" || { cat "$work/configure.log"; fail "the example does not configure"; }
  cmake --build "$work/example" -j "$jobs" || fail "the example does not build"
  runs_for_two_seconds "$work/example/lumo-example"

  echo "== find_package from a Qt program: QMainWindow with Lumo::QtStatusBar"
  cmake -S "$source_dir/examples/qt-mainwindow" -B "$work/qt-example" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" >"$work/qt-configure.log" ||
    { cat "$work/qt-configure.log"; fail "the Qt example does not configure"; }
  cmake --build "$work/qt-example" -j "$jobs" || fail "the Qt example does not build"
  runs_for_two_seconds "$work/qt-example/lumo-qt-mainwindow"

  echo "== pkg-config"
  local flags
  flags=$(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --cflags --libs lumo-statusbar) ||
    fail "pkg-config does not find lumo-statusbar"
  echo "pkg-config --cflags --libs lumo-statusbar: $flags"
  # shellcheck disable=SC2086
  c++ -I"$shadow" "$source_dir/examples/minimal/main.cpp" $flags -o "$work/example-pc" ||
    fail "the example does not build with pkg-config's flags"
  LD_LIBRARY_PATH=$prefix/lib runs_for_two_seconds "$work/example-pc"

  echo "== cpack -G DEB"
  (cd "$work" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/deb" \
    >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
  local deb
  deb=$(ls "$work"/deb/lumo-statusbar_*.deb) || fail "cpack made no lumo-statusbar_*.deb"
  dpkg-deb -c "$deb" >"$work/deb-contents"
  for file in ./usr/include/lumo/Form.h ./usr/include/lumo/qt/QtWidgetset.h \
    ./usr/include/lumo/qt/QtStatusBar.h ./usr/bin/lumo-form \
    ./usr/lib/cmake/LumoStatusBar/LumoStatusBarConfig.cmake ./usr/lib/pkgconfig/lumo-statusbar.pc; do
    grep -q " $file\$" "$work/deb-contents" || fail "$(basename "$deb") lacks $file"
  done
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  [[ $depends == *qt6-base-dev* ]] || fail "the package does not depend on qt6-base-dev"
}

subproject() {
  local user=$work/user
  cmake -S "$source_dir/tests/package/subproject" -B "$user" -DLUMO_SOURCE_DIR="$source_dir" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/configure.log" ||
    { cat "$work/configure.log"; fail "a project that adds this one does not configure"; }
  cmake --build "$user" --target users-program -j "$jobs" || fail "the user's program does not build"
  runs_for_two_seconds "$user/users-program"

  local tests
  tests=$(cd "$user" && ctest -N | grep -E '^ *Test +#' || true)
  [[ $(echo "$tests" | wc -l) -eq 1 && $tests == *users-own-test* ]] ||
    fail "the user's CTest lists more than its own test:"$'\n'"$tests"
  # What CMake, CTest and Qt's own package (.qt) write, the user's program, and the
  # project's folder.
  local written
  written=$(cd "$user" && ls -A | grep -vxE 'CMakeCache.txt|CMakeFiles|Makefile|cmake_install.cmake|CTestTestfile.cmake|Testing|\.qt|lumo-status-bar|users-program' || true)
  [[ -z $written ]] || fail "files written into the user's top build folder: $written"
}

case $mode in
  installed) installed "$(cd "$3" && pwd)" ;;
  subproject) subproject ;;
  *) fail "unknown mode '$mode'" ;;
esac
echo "package-test $mode: passed"
