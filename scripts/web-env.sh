# Sourced by the web build scripts: Debian's emscripten with a writable cache of its own.
GLINT_WEB_CACHE=${GLINT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/glint-web}
command -v emcc >/dev/null || { echo "web build: emcc not found (scripts/install-deps.sh web)" >&2; exit 1; }
EMCC_VERSION=$(emcc --version 2>/dev/null | head -1 | sed 's/.*) \([0-9.]*\).*/\1/')
# Debian's cache is read-only; emcc builds system libraries (wasm exceptions, etc.) on demand.
export EM_CACHE="$GLINT_WEB_CACHE/emcache-$EMCC_VERSION"
if [ ! -d "$EM_CACHE" ]; then
  mkdir -p "$GLINT_WEB_CACHE"
  cp -r /usr/share/emscripten/cache "$EM_CACHE.tmp" && rm -f "$EM_CACHE.tmp/cache.lock" && mv "$EM_CACHE.tmp" "$EM_CACHE"
fi
export EM_FROZEN_CACHE=0
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
