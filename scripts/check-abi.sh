#!/usr/bin/env bash
# Compares the ABI of the project's shared libraries, as a shared build installs them, with
# the baseline kept in abi/: one file for each installed library, abi/<name>.abi, written by
# abidw (abigail-tools).
#
#   scripts/check-abi.sh BUILD           compare (the test command's step, `make abi-check`)
#   scripts/check-abi.sh --renew BUILD   write the baseline anew (`make abi-baseline`)
#
# BUILD is a configured and built shared build with debug information (BUILD_SHARED_LIBS=ON,
# RelWithDebInfo), installed here into a temporary folder.
#
# What counts is what a program compiled against the installed headers depends on: the
# functions and variables those headers declare that a library defines itself (strong
# symbols), and the types they reach that the headers define. The rest of what a library
# exports (the backends' private classes, inline functions and templates that each program
# compiles for itself, thunks) and the source locations and folders are left out, so that an
# internal change leaves the baseline alone and a build in another folder writes the same
# files.
#
# A library passes when its ABI is the baseline's or only adds to it. A change that can break
# a program built against the baseline (a function or variable gone, or changed, or a type it
# reaches changed in size, layout or virtual functions) fails, unless the library's soname
# differs from the baseline's: the baseline is then of an older major version and is not
# compared; the check passes and says to renew it.
set -euo pipefail
shopt -s nullglob

usage="usage: scripts/check-abi.sh [--renew] BUILD"
renew=false
if [[ ${1:-} == --renew ]]; then
  renew=true
  shift
fi
[[ $# -eq 1 ]] || { echo "$usage" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd -P)
baseline=$root/abi

fail() {
  echo "check-abi: $*" >&2
  exit 1
}

[[ -f $1/CMakeCache.txt ]] || fail "$1 is not a configured build folder"
build=$(cd "$1" && pwd -P)
# The folders the compiler was given, which name the translation units.
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
binary_dir=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$build/CMakeCache.txt")
for tool in abidw abidiff clang++ pkg-config nm readelf; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing: scripts/install-deps.sh installs it (abigail-tools, clang, pkgconf, binutils)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/lumo-abi-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The libraries and the public headers, as the packages install them.
for component in Runtime Development; do
  cmake --install "$build" --prefix "$work/root" --component "$component" >>"$work/install.log" ||
    { cat "$work/install.log" >&2; fail "cmake --install $build failed"; }
done
libraries=()
for file in $(find "$work/root" -name 'lib*.so.*' -type f | sort); do
  libraries+=("$file")
done
((${#libraries[@]})) || fail "$build installs no shared library: configure it with -DBUILD_SHARED_LIBS=ON"
include=$work/root/include

# The mangled names of every function and variable that the installed headers declare in
# namespace Lumo, read from clang's syntax tree of a file that includes them all. Clang names
# a constructor and a destructor by one of their variants; the others are added.
(cd "$include" && find lumo -name '*.h' | sort | sed 's/.*/#include <&>/') >"$work/headers.cpp"
qt_flags=$(pkg-config --cflags Qt6Widgets) || fail "pkg-config finds no Qt6Widgets (qt6-base-dev)"
# shellcheck disable=SC2086 # The flags are words.
clang++ -std=c++20 -fPIC -fsyntax-only -I"$include" $qt_flags -Xclang -ast-dump=json \
  -Xclang -ast-dump-filter=Lumo:: "$work/headers.cpp" >"$work/headers.json" ||
  fail "the installed headers do not compile alone"
grep -o '"mangledName": "[^"]*"' "$work/headers.json" | sed 's/^"mangledName": "//; s/"$//' |
  sed -e '/C1E/{p;s/C1E/C2E/;}' -e '/D1E/{p;s/D1E/D0E/p;s/D0E/D2E/;}' | sort -u >"$work/declared"

# A text as a sed pattern that matches it alone.
escape() {
  sed 's/[][\.*^$|&]/\\&/g' <<<"$1"
}

# Writes the ABI of one library to a file: abidw keeps the interface described above, by a
# suppression that drops every other function and variable.
write_abi() {
  local library=$1 out=$2 names
  names=$(nm -D --defined-only "$library" | awk '$2 ~ /^[TDBR]$/ { print $3 }' | sort -u |
            comm -12 - "$work/declared" | sed 's/[.$]/\\&/g' | paste -sd '|')
  printf '[suppress_%s]\n  symbol_name_not_regexp = ^(%s)$\n  drop = yes\n' \
    function "$names" variable "$names" >"$work/public.suppr"
  abidw --suppr "$work/public.suppr" --exported-interfaces-only --headers-dir "$include" --drop-private-types \
    --drop-undefined-syms --no-corpus-path --no-comp-dir-path --no-show-locs --no-elf-needed \
    --type-id-style hash --out-file "$work/raw.abi" "$library" ||
    fail "abidw could not read $(basename "$library")"
  # Translation units are named from the build and source folders, which differ from build to
  # build.
  sed -e "s|path='$(escape "$binary_dir")/|path='|" -e "s|path='$(escape "$source_dir")/|path='|" \
    "$work/raw.abi" >"$out"
}

soname_of() {
  readelf -d "$1" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p'
}

# The soname a baseline was written for, from its first line.
baseline_soname() {
  head -n 1 "$1" | sed -n "s/.* soname='\([^']*\)'.*/\1/p"
}

if $renew; then
  mkdir -p "$baseline"
  kept=()
  for library in "${libraries[@]}"; do
    soname=$(soname_of "$library")
    name=${soname%%.so*}
    write_abi "$library" "$baseline/$name.abi"
    kept+=("$baseline/$name.abi")
    echo "check-abi: wrote abi/$name.abi for $soname ($(wc -l <"$baseline/$name.abi") lines)"
  done
  for file in "$baseline"/*.abi; do
    [[ " ${kept[*]} " == *" $file "* ]] && continue
    rm "$file"
    echo "check-abi: removed abi/$(basename "$file"), whose library is no longer installed"
  done
  echo "check-abi: review the change with \`git diff abi/\` and commit it"
  exit 0
fi

renew_hint="renew it with \`make abi-baseline\` (scripts/check-abi.sh --renew BUILD) and commit abi/"
failed=()
checked=()
for library in "${libraries[@]}"; do
  soname=$(soname_of "$library")
  name=${soname%%.so*}
  file=$baseline/$name.abi
  checked+=("$file")
  if [[ ! -f $file ]]; then
    echo "check-abi: $soname has no baseline abi/$name.abi: $renew_hint" >&2
    failed+=("$soname")
    continue
  fi
  old_soname=$(baseline_soname "$file")
  if [[ $old_soname != "$soname" ]]; then
    echo "check-abi: $soname: abi/$name.abi is the baseline of an older soname, $old_soname," \
      "and is not compared; $renew_hint"
    continue
  fi
  readelf -S "$library" | grep -q '\.debug_info' ||
    fail "$soname has no debug information: the check needs a build with -g (RelWithDebInfo)"
  write_abi "$library" "$work/$name.abi"
  status=0
  abidiff "$file" "$work/$name.abi" >"$work/report" || status=$?
  if ((status == 0)); then
    echo "check-abi: $soname: ABI as in abi/$name.abi"
    continue
  fi
  ((status & 3)) && { cat "$work/report" >&2; fail "abidiff failed on $soname (exit status $status)"; }
  # Without the additions, a compatible change leaves nothing to report.
  if ((status & 8)) || ! abidiff --no-added-syms "$file" "$work/$name.abi" >/dev/null; then
    {
      echo "check-abi: $soname: the ABI breaks programs built against abi/$name.abi:"
      sed 's/^/    /' "$work/report"
      echo "check-abi: keep the old interface beside the new one, or make this a new major"
      echo "  version (the first number of project(VERSION) in CMakeLists.txt, which is the soname's),"
      echo "  say so in CHANGELOG.md, and $renew_hint"
    } >&2
    failed+=("$soname")
  else
    echo "check-abi: $soname: compatible additions to abi/$name.abi:"
    sed 's/^/    /' "$work/report"
  fi
done
for file in "$baseline"/*.abi; do
  [[ " ${checked[*]} " == *" $file "* ]] && continue
  echo "check-abi: abi/$(basename "$file") is the baseline of a library that is no longer" \
    "installed, which breaks the programs that link it; $renew_hint" >&2
  failed+=("$(basename "$file")")
done
if ((${#failed[@]})); then
  fail "FAILED: ${failed[*]}"
fi
