#!/usr/bin/env bash
# Installs the Debian packages Glint builds against, or the ones named on the command line.
# Safe to run repeatedly: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libbox2d-dev libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core
  nlohmann-json3-dev libsqlite3-dev libstb-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libimgui-dev
)
# --web: what the browser build and its tests need (make web, make web-test).
web_packages=(emscripten dpkg-dev tcl nodejs chromium imagemagick fonts-dejavu-core python3 fonttools)
# --web-engines: the other two browser engines the web tests also play in (Firefox ESR in a
# window under Xvfb, WebKitGTK through its WebDriver).
web_engine_packages=(firefox-esr webkit2gtk-driver xvfb xauth)
if [ "${1:-}" = "--web-engines" ]; then
  packages=("${web_engine_packages[@]}")
elif [ "${1:-}" = "--web" ]; then
  packages=("${web_packages[@]}")
  command -v npm >/dev/null || packages+=(npm)  # a node from elsewhere brings its own
elif [ $# -gt 0 ]; then
  packages=("$@")
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
