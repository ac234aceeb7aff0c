#!/usr/bin/env bash
# Installs, through apt-get, the Debian packages that building, running and testing the project
# need, and only those that are not installed yet. Runs as root, or through sudo otherwise.
set -euo pipefail

# Every package the project needs, in one list. Add new ones here.
PACKAGES=(
  g++
  make
  ninja-build
  cmake
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  clang-format
  clang
  libclang-rt-14-dev
  qt6-base-dev
  qt6-declarative-dev
  qt6-declarative-dev-tools
  qml6-module-qtquick
  qml6-module-qtquick-controls
  qml6-module-qtquick-templates
  qml6-module-qtquick-window
  qml6-module-qtqml
  qml6-module-qtqml-workerscript
  qml6-module-qttest
  qt6-tools-dev
  qt6-l10n-tools
  locales-all
  libx11-dev
  libxi-dev
  xvfb
  xdotool
  tesseract-ocr
  tesseract-ocr-eng
  openbox
  x11-xserver-utils
  fonts-dejavu-core
  pkgconf
  doxygen
  lintian
  file
  dbus
  dpkg-dev
  qt6-wayland
  weston
  libpng-dev
  at-spi2-core
  python3
  python3-pyatspi
  dbus-x11
  linux-perf
  strace
  abigail-tools
  libpugixml-dev
  python3-dev
  python3-pyqt6
  pyqt6-dev
  sip-tools
  python3-pyqtbuild
  qmake6
  python3-pytest
  mypy
  python3-pip
  python3-venv
)

missing=()
for package in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$package")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: missing packages: ${missing[*]}" >&2
  echo "install-deps: run this script as root, or install sudo, to install them" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
# Waits for another package manager (such as unattended upgrades) instead of failing at once.
apt_options=(-o DPkg::Lock::Timeout=600)
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" update
# Recommended packages are kept: some libraries (Qt's platform plugins among them) come that way.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" install -y "${missing[@]}"
