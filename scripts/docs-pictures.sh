#!/usr/bin/env bash
# Makes the README's pictures in docs/ anew from a build of the project: run it from the top
# folder after a change to what they show, and commit them.
#
#   scripts/docs-pictures.sh [BUILD]     BUILD is build/ by default; `make build` makes it
#
#   docs/qt-mainwindow.png   examples/qt-mainwindow on a virtual X server of its own, 640 x 400,
#                            with Caps Lock on
#   docs/python-editor.png   examples/python-editor, the same in Python, alike, with the
#                            Python module of BUILD
#   docs/demo-window.png     the picture `make demo` saves on a machine without a display: the
#                            demo maximised under openbox, with the window manager's frame
#   docs/demo-main-form.png  the demo's main form rendered by lumo-form, by the README's command
#
# The screenshot tool (demo/tools/Screenshot.cpp) writes its pictures uncompressed; they are
# compressed here before they are stored. It needs Xvfb, openbox and xdotool
# (scripts/install-deps.sh installs them).
set -euo pipefail

build=${1:-build}
screenshot=$(cat "$build/demo-screenshot" 2>/dev/null) || true
qt_example=$build/examples/qt-mainwindow/lumo-qt-mainwindow
lumo_form=$build/tools/lumo-form
python_module=$build/bindings/python/sip/lumo_statusbar
for program in "$screenshot" "$qt_example" "$lumo_form" "$python_module/lumo_statusbar.abi3.so"; do
  if [[ ! -x $program ]]; then
    echo "docs-pictures: ${program:-the screenshot tool} is not built; build $build first" >&2
    exit 1
  fi
done

# Copies a PNG with its image data compressed anew, at zlib's best.
compress_png() {
  python3 - "$1" "$2" <<'EOF'
import struct, sys, zlib

data = open(sys.argv[1], "rb").read()
chunks, pos = [], 8
while pos < len(data):
    (length,) = struct.unpack(">I", data[pos:pos + 4])
    chunks.append((data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]))
    pos += 12 + length
header = next(body for kind, body in chunks if kind == b"IHDR")
pixels = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


with open(sys.argv[2], "wb") as out:
    out.write(data[:8] + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) +
              chunk(b"IEND", b""))
EOF
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== docs/qt-mainwindow.png"
xvfb-run -a -s "-screen 0 1024x768x24" bash -euo pipefail -c '
  "$1" & pid=$!
  trap "kill $pid 2>/dev/null; wait $pid 2>/dev/null || true" EXIT
  xdotool search --sync --onlyvisible --name "^Lumo Status Bar in a Qt Main Window$" >/dev/null
  xdotool key Caps_Lock
  sleep 1
  "$2" "$3" "Lumo Status Bar in a Qt Main Window" 5' \
  pictures "$qt_example" "$screenshot" "$work/qt-mainwindow.png"
compress_png "$work/qt-mainwindow.png" docs/qt-mainwindow.png

echo "== docs/python-editor.png"
PYTHONPATH=$python_module xvfb-run -a -s "-screen 0 1024x768x24" bash -euo pipefail -c '
  /usr/bin/python3 examples/python-editor/editor.py & pid=$!
  trap "kill $pid 2>/dev/null; wait $pid 2>/dev/null || true" EXIT
  xdotool search --sync --onlyvisible --name "^Lumo Status Bar in a PyQt6 Main Window$" >/dev/null
  xdotool key Caps_Lock
  sleep 1
  "$1" "$2" "Lumo Status Bar in a PyQt6 Main Window" 5' \
  pictures "$screenshot" "$work/python-editor.png"
compress_png "$work/python-editor.png" docs/python-editor.png

echo "== docs/demo-window.png"
env -u DISPLAY -u WAYLAND_DISPLAY make --no-print-directory demo BUILD="$build"
compress_png "$build/demo-screenshot.png" docs/demo-window.png

echo "== docs/demo-main-form.png"
"$lumo_form" render --time 1995-10-25T13:04:38 --keys caps,num \
  --run 1000 --width 580 --height 320 demo/TFORM1.form -o docs/demo-main-form.png
