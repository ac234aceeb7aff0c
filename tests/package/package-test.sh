#!/usr/bin/env bash
# The project as its users take it in, run by CTest:
#
#   package-test.sh installed  SOURCE BUILD [SCREEN_READER_TEST]   install BUILD to a
#       temporary prefix; build and run the example program against it with find_package
#       (C++17, and a user's own Form.h and Timer.h first on the include path) and with
#       pkg-config, and the Qt program with its QMainWindow (examples/qt-mainwindow) with
#       find_package; build and run the README's snippets (tests/package/readme-snippets.py);
#       build the Qt program with the README's pkg-config line and check, with the screen
#       reader test's TheQtExamplesStatusTipsShowInTheStatusPanel, that a status tip
#       reaches the bar.
#   package-test.sh debian SOURCE BUILD   make the Debian packages of BUILD (a shared build
#       for /usr), check them with lintian, unpack them into a scratch root with dpkg -x,
#       and build and run the Qt program against what they hold; run the Python tests
#       against the packaged module, and build the Python module against the packages with
#       pip, install its wheel into a virtual environment and run the tests against it.
#   package-test.sh wheel SOURCE   build the Python module's wheel with pip from the source
#       tree alone (it builds the libraries itself), install it into a virtual environment
#       and run the Python tests against it.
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
# Debian's Python, which has PyQt6, whatever Python comes first on PATH.
python=${LUMO_SYSTEM_PYTHON:-/usr/bin/python3}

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
  local build_dir=$1 screen_reader_test=${2:-} prefix=$work/prefix
  cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" ||
    { cat "$work/install.log"; fail "cmake --install failed"; }
  local pc libdir
  pc=$(find "$prefix" -name lumo-statusbar.pc) || true
  [[ -n $pc ]] || fail "lumo-statusbar.pc is not installed"
  libdir=$(cd "$(dirname "$pc")/.." && pwd)
  # Programs installed for /usr carry no search path of their own.
  export PKG_CONFIG_PATH=$libdir/pkgconfig LD_LIBRARY_PATH=$libdir
  [[ -f $prefix/share/lumo-statusbar/STATUS.HLP || ! -e $prefix/bin/lumodemo ]] ||
    fail "the demo's help file is not in share/lumo-statusbar/"

  # Only the public headers, all under lumo/.
  local outside
  outside=$(cd "$prefix/include" && find . -type f ! -path './lumo/*')
  [[ -z $outside ]] || fail "installed headers outside include/lumo/: $outside"
  [[ -f $prefix/include/lumo/Form.h && -f $prefix/include/lumo/Status.h &&
     -f $prefix/include/lumo/headless/HeadlessWidgetset.h ]] || fail "public headers missing"
  [[ $(cd "$prefix/include/lumo/qt" && ls | tr '\n' ' ') == "KeySource.h QtImage.h QtStatusBar.h QtWidgetset.h " ]] ||
    fail "include/lumo/qt/ holds other than KeySource.h, QtImage.h, QtStatusBar.h and QtWidgetset.h: $(ls "$prefix/include/lumo/qt")"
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
  flags=$(pkg-config --cflags --libs lumo-statusbar) || fail "pkg-config does not find lumo-statusbar"
  echo "pkg-config --cflags --libs lumo-statusbar: $flags"
  # shellcheck disable=SC2086
  c++ -std=c++20 -I"$shadow" "$source_dir/examples/minimal/main.cpp" $flags -o "$work/example-pc" ||
    fail "the example does not build with pkg-config's flags"
  runs_for_two_seconds "$work/example-pc"
  # Below C++20 the headers say so, first.
  # shellcheck disable=SC2086
  if c++ -std=c++17 -fsyntax-only "$source_dir/examples/minimal/main.cpp" $flags 2>"$work/cxx17.log"; then
    fail "the headers compile below C++20"
  fi
  grep -m1 "error" "$work/cxx17.log" | grep -q "need C++20" ||
    fail "compiled below C++20, the first error is not the headers' own: $(grep -m1 error "$work/cxx17.log")"

  echo "== the README's snippets"
  snippets "$prefix"

  echo "== the Qt program built with the README's pkg-config line: status tips reach the bar"
  mkdir "$work/qt-pc"
  cp "$source_dir/examples/qt-mainwindow/main.cpp" "$work/qt-pc/"
  (cd "$work/qt-pc" && bash -euo pipefail "$work/snippets/qt-program/build.sh") ||
    fail "the Qt program does not build with the README's pkg-config line"
  if [[ -n $screen_reader_test ]]; then
    LUMO_QT_MAINWINDOW_PROGRAM=$work/qt-pc/my-program "$screen_reader_test" \
      --gtest_filter=ScreenReader.TheQtExamplesStatusTipsShowInTheStatusPanel ||
      fail "a status tip does not reach the bar of the Qt program built with pkg-config"
  fi
}

# Builds and runs every snippet group of the README against the installed prefix: a
# CMakeLists.txt is configured and built, each FILE.sh run in the group's folder (with the
# demo's forms at demo/ and an empty docs/ beside it, as in the project's folder), and the
# my-program that each made is run for two seconds.
snippets() {
  local prefix=$1 group
  mkdir "$work/snippets"
  python3 "$source_dir/tests/package/readme-snippets.py" "$source_dir/README.md" "$work/snippets" \
    >"$work/groups" || fail "the README's snippets cannot be extracted"
  while read -r group; do
    local dir=$work/snippets/$group
    echo "-- $group: $(cd "$dir" && ls | tr '\n' ' ')"
    if [[ -f $dir/CMakeLists.txt ]]; then
      cmake -S "$dir" -B "$dir/build" -DCMAKE_PREFIX_PATH="$prefix" >"$dir/configure.log" ||
        { cat "$dir/configure.log"; fail "the README's $group/CMakeLists.txt does not configure"; }
      cmake --build "$dir/build" -j "$jobs" >"$dir/build.log" ||
        { cat "$dir/build.log"; fail "the README's $group does not build with CMake"; }
      runs_for_two_seconds "$dir/build/my-program"
    fi
    local script
    for script in "$dir"/*.sh; do
      [[ -e $script ]] || continue
      ln -s "$source_dir/demo" "$dir/demo"
      mkdir -p "$dir/docs"
      (cd "$dir" && PATH=$prefix/bin:$PATH QT_QPA_PLATFORM=offscreen bash -euo pipefail "$script") ||
        fail "the README's $group/$(basename "$script") fails"
      rm "$dir/demo"
      if [[ -x $dir/my-program ]]; then runs_for_two_seconds "$dir/my-program"; fi
    done
  done <"$work/groups"
}

# The Debian packages, as Debian's tools see them and as a user installs them.
debian() {
  local build_dir=$1
  (cd "$work" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/deb" \
    >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
  # The libraries' package and files carry the sonames' number, the project's major version.
  local major package
  major=$(sed -n 's/^project(LumoStatusBar VERSION \([0-9]*\)\..*/\1/p' "$source_dir/CMakeLists.txt")
  [[ -n $major ]] || fail "no project version in $source_dir/CMakeLists.txt"
  for package in "liblumo-statusbar$major" liblumo-statusbar-dev lumo-statusbar-demo lumo-form \
    liblumo-statusbar-qt6-designer python3-lumo-statusbar; do
    compgen -G "$work/deb/${package}_*.deb" >/dev/null || fail "cpack made no $package package"
  done
  # What installs into the multiarch folder can be installed for several architectures at
  # once; the programs cannot (dpkg-deb reads a missing field as "no").
  local multiarch_field expected
  for package in "liblumo-statusbar$major" liblumo-statusbar-dev liblumo-statusbar-qt6-designer \
    lumo-statusbar-demo lumo-form python3-lumo-statusbar; do
    multiarch_field=$(dpkg-deb -f "$work"/deb/"${package}"_*.deb Multi-Arch)
    expected=same
    [[ $package == lumo-* || $package == python3-* ]] && expected=no
    [[ $multiarch_field == "$expected" ]] ||
      fail "$package has Multi-Arch '$multiarch_field', not '$expected'"
  done

  echo "== lintian"
  # The one warning left, and why: CPack writes a postinst and a postrm that call ldconfig
  # beside the package's ldconfig trigger; the calls are redundant and harmless.
  local explained='maintscript-calls-ldconfig'
  lintian --no-tag-display-limit "$work"/deb/*.deb >"$work/lintian.txt" 2>&1 || true
  cat "$work/lintian.txt"
  ! grep -q '^E: ' "$work/lintian.txt" || fail "lintian reports errors"
  ! grep '^W: ' "$work/lintian.txt" | grep -vqE ": ($explained)( |\$)" ||
    fail "lintian reports warnings not explained here"

  echo "== dpkg -x into a scratch root"
  local root=$work/root deb
  for deb in "$work"/deb/*.deb; do dpkg -x "$deb" "$root"; done
  local multiarch
  multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
  [[ -f $root/usr/lib/$multiarch/liblumo_qt.so.$major ]] ||
    fail "no liblumo_qt.so.$major in /usr/lib/$multiarch"
  [[ -f $root/usr/share/lumo-statusbar/STATUS.HLP ]] || fail "no STATUS.HLP in /usr/share/lumo-statusbar"
  [[ -f $root/usr/lib/$multiarch/qt6/plugins/designer/lumo-designer-plugin.so ]] ||
    fail "no lumo-designer-plugin.so where Designer looks, in /usr/lib/$multiarch/qt6/plugins/designer"
  ! find "$root/usr/bin" "$root/usr/lib" -type f -exec file {} + | grep -q "not stripped" ||
    fail "unstripped binaries in the packages"
  # The versions of the Debian changelog are CHANGELOG.md's.
  [[ $(zgrep -o '^lumo-statusbar ([^)]*)' "$root/usr/share/doc/lumo-form/changelog.gz" | tr -d '()' | cut -d' ' -f2) == \
     $(grep -o '^## [0-9.]*' "$source_dir/CHANGELOG.md" | cut -c4-) ]] ||
    fail "the Debian changelog's versions are not CHANGELOG.md's"

  cmake -S "$source_dir/examples/qt-mainwindow" -B "$work/qt-example" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$root/usr" >"$work/qt-configure.log" ||
    { cat "$work/qt-configure.log"; fail "the Qt example does not configure against the packages"; }
  cmake --build "$work/qt-example" -j "$jobs" || fail "the Qt example does not build against the packages"
  LD_LIBRARY_PATH=$root/usr/lib/$multiarch runs_for_two_seconds "$work/qt-example/lumo-qt-mainwindow"
  LD_LIBRARY_PATH=$root/usr/lib/$multiarch "$root/usr/bin/lumo-form" check "$source_dir"/demo/*.form ||
    fail "the packaged lumo-form does not check the demo's forms"

  echo "== the packaged Python module"
  local modules=$root/usr/lib/python3/dist-packages
  [[ -f $modules/lumo_statusbar.abi3.so && -f $modules/lumo_statusbar-stubs/__init__.pyi ]] ||
    fail "no lumo_statusbar.abi3.so and lumo_statusbar-stubs in /usr/lib/python3/dist-packages"
  PYTHONPATH=$modules LD_LIBRARY_PATH=$root/usr/lib/$multiarch python_tests "$python" ||
    fail "the Python tests fail against the packaged module"

  echo "== the Python module built with pip against the packages"
  wheel --config-settings=--lumo-prefix="$root/usr"
  # The module finds the libraries in the scratch root by itself.
  ldd "$(find "$work/venv" -name lumo_statusbar.abi3.so)" | grep -q "$root/usr/lib/$multiarch/liblumo_qt.so" ||
    fail "the wheel's module does not link the packaged liblumo_qt"
  python_tests_in_venv || fail "the Python tests fail against the wheel built on the packages"
}

# The Python tests on the offscreen platform, with the Python given.
python_tests() {
  PYTHONDONTWRITEBYTECODE=1 QT_QPA_PLATFORM=offscreen "$1" -m pytest -p no:cacheprovider -q \
    "$source_dir/tests/python"
}

# The tests with the virtual environment's Python, which has the wheel's module and sees
# the system's packages (PyQt6, pytest); nothing else names a module or a library.
python_tests_in_venv() {
  (unset PYTHONPATH LD_LIBRARY_PATH && python_tests "$work/venv/bin/python")
}

# Builds the Python module's wheel from the source tree with pip (with the arguments
# given), checks it, and installs it into a virtual environment at $work/venv that sees
# the system's packages. Nothing is fetched: PyQt6 is the system's. The libraries it may
# build take four jobs at most, which CTest counts (the test's PROCESSORS), so that the
# tests beside it keep their share of the machine.
wheel() {
  local before
  before=$(cd "$source_dir" && find bindings/python | sort)
  PYTHONDONTWRITEBYTECODE=1 CMAKE_BUILD_PARALLEL_LEVEL=$((jobs < 4 ? jobs : 4)) "$python" -m pip wheel "$source_dir/bindings/python" \
    --no-build-isolation --no-deps --no-index -w "$work/dist" "$@" >"$work/pip-wheel.log" 2>&1 ||
    { cat "$work/pip-wheel.log"; fail "pip wheel failed"; }
  [[ $(cd "$source_dir" && find bindings/python | sort) == "$before" ]] ||
    fail "pip wheel wrote into the source tree"
  local version file
  version=$(sed -n 's/^project(LumoStatusBar VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
  file=$work/dist/lumo_statusbar-$version-cp37-abi3-linux_$(uname -m).whl
  [[ -f $file ]] || fail "pip made no $(basename "$file"): $(ls "$work/dist")"
  "$python" - "$file" <<'EOF' || fail "the wheel does not hold the module, its stubs and its requirement"
import sys, zipfile
wheel = zipfile.ZipFile(sys.argv[1])
names = wheel.namelist()
metadata = wheel.read(next(n for n in names if n.endswith(".dist-info/METADATA"))).decode()
assert {"lumo_statusbar.abi3.so", "lumo_statusbar-stubs/__init__.pyi"} <= set(names), names
assert "Requires-Dist: PyQt6 (>=6.4)" in metadata, metadata
EOF
  rm -rf "$work/venv"
  "$python" -m venv --system-site-packages "$work/venv" || fail "no virtual environment"
  "$work/venv/bin/python" -m pip install --no-index -q "$file" || fail "the wheel does not install"
}

# The wheel that pip builds from the source tree alone, the libraries inside its module.
wheel_from_source() {
  echo "== pip wheel from the source tree"
  wheel
  ! ldd "$(find "$work/venv" -name lumo_statusbar.abi3.so)" | grep -q liblumo ||
    fail "the wheel's module needs a Lumo library beside it"
  python_tests_in_venv || fail "the Python tests fail against the wheel"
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
  installed) installed "$(cd "$3" && pwd)" "${4:-}" ;;
  debian) debian "$(cd "$3" && pwd)" ;;
  wheel) wheel_from_source ;;
  subproject) subproject ;;
  *) fail "unknown mode '$mode'" ;;
esac
echo "package-test $mode: passed"
