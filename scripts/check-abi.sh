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
# symbols), and the types they reach. The rest of what a library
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
# The folders the compiler was given, which name the translation units and the files in the
# debug information. abidw orders some types by the files that declare them, and so by
# whether the source folder sorts before or after /usr/include; it reads a copy of each
# library in which the source folder is written as a run of '~' as long, which keeps every
# offset in the debug information and makes the project's files sort last wherever it lies.
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
binary_dir=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$build/CMakeCache.txt")
mapped_source=/$(printf '%*s' $((${#source_dir} - 1)) '' | tr ' ' '~')
mapped_binary=${binary_dir/#"$source_dir"/$mapped_source}
for tool in abidw abidiff clang++ pkg-config nm readelf; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing: scripts/install-deps.sh installs it" \
      "(abigail-tools, clang, pkgconf, binutils)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/lumo-abi-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The libraries and the public headers, as the packages install them.
for component in Runtime Development; do
  cmake --install "$build" --prefix "$work/root" --component "$component" >>"$work/install.log" ||
    { cat "$work/install.log" >&2; fail "cmake --install $build failed: is it built?"; }
done
mapfile -t libraries < <(find "$work/root" -name 'lib*.so.*' -type f | sort)
((${#libraries[@]})) ||
  fail "$build installs no shared library: configure it with -DBUILD_SHARED_LIBS=ON"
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
  local library=$1 out=$2 sections names
  sections=$(readelf -S "$library")
  [[ $sections == *.debug_info* ]] ||
    fail "$(basename "$library") has no debug information: the check needs a build with -g" \
      "(RelWithDebInfo)"
  names=$(nm -D --defined-only "$library" | awk '$2 ~ /^[TDBR]$/ { print $3 }' | sort -u |
            comm -12 - "$work/declared" | sed 's/[.$]/\\&/g' | paste -sd '|')
  [[ -n $names ]] ||
    fail "$(basename "$library") defines nothing that the installed headers declare," \
      "as clang reads them"
  printf '[suppress_%s]\n  symbol_name_not_regexp = ^(%s)$\n  drop = yes\n' \
    function "$names" variable "$names" >"$work/public.suppr"
  LC_ALL=C sed "s|$(escape "$source_dir")/|$mapped_source/|g" "$library" >"$work/library.so"
  abidw --suppr "$work/public.suppr" --exported-interfaces-only --headers-dir "$include" \
    --drop-private-types --drop-undefined-syms --no-corpus-path --no-comp-dir-path \
    --no-show-locs --no-elf-needed --type-id-style hash --out-file "$work/raw.abi" \
    "$work/library.so" || fail "abidw could not read $(basename "$library")"
  # Translation units are named from the build and source folders, which differ from build to
  # build.
  sed -e "s|path='$(escape "$mapped_binary")/|path='|" \
    -e "s|path='$(escape "$mapped_source")/|path='|" "$work/raw.abi" >"$out"
}

soname_of() {
  readelf -d "$1" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p'
}

# The soname a baseline was written for, from its first line.
baseline_soname() {
  head -n 1 "$1" | sed -n "s/.* soname='\([^']*\)'.*/\1/p"
}

# Compares a baseline with a library's ABI, the report in $work/report, and sets verdict to
# how they differ: same, additions or break. Each changed type is reported once, with the
# functions and variables it reaches.
compare() {
  local old=$1 new=$2 status=0
  abidiff --leaf-changes-only --impacted-interfaces "$old" "$new" >"$work/report" || status=$?
  if ((status & 3)); then
    cat "$work/report" >&2
    fail "abidiff could not compare $old with $new (exit status $status)"
  elif ((status == 0)); then
    verdict="same"
  # What is left without the additions is a change to what the baseline holds.
  elif ((status & 8)) ||
    ! abidiff --leaf-changes-only --no-added-syms "$old" "$new" >/dev/null; then
    verdict="break"
  else
    verdict="additions"
  fi
}

indented_report() {
  sed 's/^/    /' "$work/report"
}

renew_hint="renew the baseline with \`make abi-baseline\` (scripts/check-abi.sh --renew BUILD),"
renew_hint+=" read what it reports and commit abi/"

if $renew; then
  mkdir -p "$baseline"
  kept=()
  for library in "${libraries[@]}"; do
    soname=$(soname_of "$library")
    name=${soname%%.so*}
    file=$baseline/$name.abi
    kept+=("$file")
    write_abi "$library" "$work/$name.abi"
    if [[ ! -f $file ]]; then
      echo "check-abi: abi/$name.abi: new, for $soname"
    elif [[ $(baseline_soname "$file") != "$soname" ]]; then
      echo "check-abi: abi/$name.abi: for $soname, in place of $(baseline_soname "$file")'s"
    else
      # A file that abidiff finds the same is kept, so that a renewal changes only the files
      # whose ABI changed.
      compare "$file" "$work/$name.abi"
      case $verdict in
        same)
          echo "check-abi: abi/$name.abi: unchanged"
          continue ;;
        additions)
          echo "check-abi: abi/$name.abi: additions to $soname:"
          indented_report ;;
        break)
          echo "check-abi: abi/$name.abi: changes that break programs built for $soname, which" \
            "keeps its soname:"
          indented_report ;;
      esac
    fi
    cp "$work/$name.abi" "$file"
  done
  for file in "$baseline"/*.abi; do
    [[ " ${kept[*]} " == *" $file "* ]] && continue
    rm "$file"
    echo "check-abi: abi/$(basename "$file"): removed, its library is no longer installed"
  done
  echo "check-abi: commit abi/ with what changed it"
  exit 0
fi

failed=()
checked=()
broke=false
stale=false
added=false
for library in "${libraries[@]}"; do
  soname=$(soname_of "$library")
  name=${soname%%.so*}
  file=$baseline/$name.abi
  checked+=("$file")
  if [[ ! -f $file ]]; then
    echo "check-abi: $soname: no baseline, abi/$name.abi" >&2
    failed+=("$soname")
    continue
  fi
  old_soname=$(baseline_soname "$file")
  if [[ $old_soname != "$soname" ]]; then
    echo "check-abi: $soname: not compared with abi/$name.abi, the baseline of an older" \
      "soname, $old_soname"
    stale=true
    continue
  fi
  write_abi "$library" "$work/$name.abi"
  compare "$file" "$work/$name.abi"
  case $verdict in
    same)
      echo "check-abi: $soname: same ABI as abi/$name.abi" ;;
    additions)
      echo "check-abi: $soname: compatible with abi/$name.abi, with additions:"
      indented_report
      added=true ;;
    break)
      {
        echo "check-abi: $soname: breaks programs built against abi/$name.abi:"
        indented_report
      } >&2
      failed+=("$soname")
      broke=true ;;
  esac
done
for file in "$baseline"/*.abi; do
  [[ " ${checked[*]} " == *" $file "* ]] && continue
  echo "check-abi: abi/$(basename "$file"): its library is no longer installed, which breaks" \
    "the programs that link it" >&2
  failed+=("$(basename "$file")")
done

if $broke; then
  echo "check-abi: keep the old interface beside the new one, or make the break a new major" \
    "version (the first number of project(VERSION) in CMakeLists.txt, which makes the" \
    "soname) and say so in CHANGELOG.md; then $renew_hint" >&2
elif ((${#failed[@]})); then
  echo "check-abi: $renew_hint" >&2
elif $stale; then
  echo "check-abi: $renew_hint"
elif $added; then
  echo "check-abi: the additions pass; renewing the baseline at a release makes them part of it"
fi
((${#failed[@]} == 0)) || fail "FAILED: ${failed[*]}"
