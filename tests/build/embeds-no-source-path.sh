#!/bin/bash
# Fails when a program or library holds the path of the folder it was built from in its
# read-only data (the __FILE__ of a check kept in a build without NDEBUG, say): a
# message names a source relative to the project, and a build is the same wherever the
# sources lie. Debug information is left out: it names the folders on purpose.
# Usage: embeds-no-source-path.sh SOURCE_DIR FILE...
set -euo pipefail
source_dir=$1
shift
scratch=$(mktemp)
trap 'rm -f "$scratch"' EXIT
failed=0
for file in "$@"; do
  objcopy -O binary --only-section=.rodata "$file" "$scratch"
  if grep -q -F -- "$source_dir/" "$scratch"; then
    echo "$file holds the source path $source_dir/:" >&2
    grep -a -o -- "$source_dir/[[:print:]]*" "$scratch" | sort -u | head -5 >&2 || true
    failed=1
  fi
done
exit $failed
