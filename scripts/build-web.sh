#!/usr/bin/env bash
# `make web`: the browser build into build-web/site (and build-web/node/glint.js for headless
# replays under node), with Debian's emscripten and the libraries from build-web-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web
source scripts/web-env.sh
BUILD=${WEB_BUILD:-build-web}
JOBS=${JOBS:-4}
start=$(date +%s)
PREFIX=$(scripts/build-web-deps.sh | tail -1)

if [ ! -f "$BUILD/build.ninja" ] || [ "$(cat "$BUILD/.deps" 2>/dev/null)" != "$PREFIX" ]; then
  rm -rf "$BUILD/CMakeCache.txt" "$BUILD/CMakeFiles"
  PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig" emcmake cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DGLINT_BUILD_TESTS=OFF -DGLINT_BUILD_BENCH=OFF \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DCMAKE_C_FLAGS="-fwasm-exceptions" -DCMAKE_CXX_FLAGS="-fwasm-exceptions -Wno-deprecated-experimental-coroutine" \
    -DCMAKE_EXE_LINKER_FLAGS="-fwasm-exceptions" >"$BUILD.configure.log" 2>&1 \
    || { tail -40 "$BUILD.configure.log"; exit 1; }
  mv "$BUILD.configure.log" "$BUILD/configure.log"
  echo "$PREFIX" >"$BUILD/.deps"
fi
cmake --build "$BUILD" -j "$JOBS"

# The page's own files, and the offline cache's list and version.
site="$BUILD/site"
# The data file's package id: emscripten's packager draws a random one on every link, which
# would give every rebuild of one commit a new index.js (and a new offline-cache version, so
# returning players would fetch the whole site again). The id names the data, so it is made from
# the data's own hash.
data_id=$(sha256sum "$site/index.data" | cut -c1-32 | sed -E 's/(.{8})(.{4})(.{4})(.{4})(.{12})/\1-\2-\3-\4-\5/')
sed -i -E "s/(\"package_uuid\": *\")[0-9a-f-]{36}\"/\1$data_id\"/" "$site/index.js"
cp web/glint-page.js web/manifest.webmanifest "$BUILD/generated/glint-names.js" "$site/"
# The full font, for text the subset in index.data lacks: fetched by the page only when needed,
# so it is not in the offline cache's list.
mkdir -p "$site/fonts" && cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$site/fonts/fallback.ttf"
mkdir -p "$site/icons" && cp web/icons/*.png "$site/icons/"
files=(index.html index.js index.wasm index.data glint-names.js glint-page.js manifest.webmanifest icons/icon-192.png icons/icon-512.png)
version=$(cd "$site" && cat "${files[@]}" | sha256sum | cut -c1-12)
list=$(printf "'./', "; printf "'%s', " "${files[@]}")
sed -e "s|@VERSION@|$version|" -e "s|/\*@FILES@\*/|${list%, }|" web/sw.js >"$site/sw.js"
echo "web: $site ready (version $version) in $(( $(date +%s) - start )) s"
