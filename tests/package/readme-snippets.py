#!/usr/bin/env python3
"""Extracts the README's snippets for the package test.

  readme-snippets.py README OUT

A fenced block of sh, cmake or cpp code is a snippet when an HTML comment stands on the
line before it:

  <!-- snippet: GROUP/FILE -->        the block is the file FILE of the small project GROUP
  <!-- snippet: skip REASON -->       the block is not run, for the reason given

Each snippet is written to OUT/GROUP/FILE; the names of the groups are printed, one a
line. Every sh and cmake block must carry a tag, so that a new one is run or its reason
stated: an untagged one, a tag on no block, or a file given twice is an error
(README:LINE: message) and the exit code is 1.
"""

import re
import sys
from pathlib import Path

TAG = re.compile(r"^<!--\s*snippet:\s*(.*?)\s*-->\s*$")
FENCE = re.compile(r"^```(\w*)\s*$")


def main(readme_path, out_dir):
    lines = Path(readme_path).read_text(encoding="utf-8").split("\n")
    errors, files, tag, i = [], {}, None, 0
    while i < len(lines):
        line = lines[i]
        if m := TAG.match(line):
            if tag is not None:
                errors.append(f"{readme_path}:{tag[0]}: snippet tag on no block")
            tag = (i + 1, m.group(1))
        elif m := FENCE.match(line):
            language, start = m.group(1), i + 1
            body = []
            i += 1
            while i < len(lines) and lines[i].rstrip() != "```":
                body.append(lines[i])
                i += 1
            name = tag[1] if tag is not None and tag[0] == start - 1 else None
            if tag is not None and name is None:
                errors.append(f"{readme_path}:{tag[0]}: snippet tag on no block")
            tag = None
            if name is None:
                if language in ("sh", "cmake"):
                    errors.append(f"{readme_path}:{start}: {language} block without a snippet tag")
            elif not name.startswith("skip"):
                if not re.fullmatch(r"[\w.-]+/[\w.-]+", name):
                    errors.append(f"{readme_path}:{start - 1}: snippet name '{name}' is not GROUP/FILE")
                elif name in files:
                    errors.append(f"{readme_path}:{start - 1}: snippet {name} given twice")
                else:
                    files[name] = "\n".join(body) + "\n"
        elif line.strip() and tag is not None:
            errors.append(f"{readme_path}:{tag[0]}: snippet tag on no block")
            tag = None
        i += 1
    if errors:
        print("\n".join(errors), file=sys.stderr)
        return 1
    for name, text in files.items():
        path = Path(out_dir) / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
    print("\n".join(sorted({name.split("/")[0] for name in files})))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
