# Shared by the benchmark scripts that compare two programs offscreen (sourced, not run).
# find_pair OURS THEIRS sets `ours` and `theirs` to the programs of those names under
# $build, and exits the script when one is missing. Sourcing it makes `work`, a temporary
# folder removed at exit, and points Qt at its offscreen platform with a runtime folder
# there.
find_pair() {
  ours=$(find "$build" -type f -name "$1" -perm -u+x 2>/dev/null | head -n 1) || true
  theirs=$(find "$build" -type f -name "$2" -perm -u+x 2>/dev/null | head -n 1) || true
  if [[ -z "$ours" || -z "$theirs" ]]; then
    echo "$(basename "$0" .sh): build $1 and $2 in $build first (see the top of $0)" >&2
    exit 1
  fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
