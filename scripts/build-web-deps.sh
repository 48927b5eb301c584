#!/usr/bin/env bash
# Builds the browser build's libraries with Debian's emscripten from Debian's own source packages
# (SDL2, SDL2_mixer with WAV only, SDL2_ttf over FreeType, Box2D, SQLite, and the header-only
# JSON and command-line libraries) into a prefix keyed by their versions, so wiping the game's
# build keeps them. Prints the prefix on its last line.
#
#   scripts/build-web-deps.sh            build what is missing, print the prefix
#   scripts/build-web-deps.sh --key      print the cache key only
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/web-env.sh

# Bump when the recipes below change, so old builds are not reused.
RECIPE=2
bins=(libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfreetype-dev libbox2d-dev libsqlite3-dev
      nlohmann-json3-dev libcli11-dev libstb-dev libimgui-dev)
versions=""
for b in "${bins[@]}"; do
  v=$(apt-cache policy "$b" | awk '/Candidate:/ {print $2}')
  [ -n "$v" ] && [ "$v" != "(none)" ] || { echo "build-web-deps: no candidate version for $b" >&2; exit 1; }
  versions+="$b=$v "
done
key=$(printf '%s emcc=%s recipe=%s' "$versions" "$EMCC_VERSION" "$RECIPE" | sha256sum | cut -c1-16)
[ "${1:-}" = "--key" ] && { echo "$key"; exit 0; }

PREFIX="$GLINT_WEB_CACHE/deps-$key"
if [ -f "$PREFIX/.complete" ]; then echo "$PREFIX"; exit 0; fi

echo "build-web-deps: building into $PREFIX ($versions)" >&2
WORK="$GLINT_WEB_CACHE/src-$key"
rm -rf "$WORK"/build-*
mkdir -p "$WORK" "$PREFIX"
JOBS=${JOBS:-4}

# Sources: deb-src lines for the archive apt is configured with, in an apt configuration of this
# build's own (its own sources, lists and caches under $WORK), so the system's apt is never
# touched and two builds on one machine cannot disturb each other.
if [ ! -f "$WORK/.fetched" ]; then
APT_DIR="$WORK/apt"
rm -rf "$APT_DIR"
mkdir -p "$APT_DIR/sources.list.d" "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
{
  # deb822 stanzas of Debian's archive, as source stanzas; one-line lists the same way.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && awk 'BEGIN{RS="";ORS="\n\n"} /Types:[^\n]*deb/ && /URIs:[^\n]*debian/ {sub(/Types:[^\n]*/, "Types: deb-src"); print}' "$f" || true
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && awk '$1=="deb" && /debian/ {sub(/^deb/, ""); split($0, a, " "); print "Types: deb-src\nURIs: " a[1] "\nSuites: " a[2] "\nComponents: " a[3] "\n"}' "$f"  || true
  done
} >"$APT_DIR/sources.list.d/glint-web-src.sources"
own_apt=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$APT_DIR/sources.list.d"
         -o "Dir::State::Lists=$APT_DIR/lists" -o "Dir::Cache=$APT_DIR/cache"
         -o "Debug::NoLocking=1" -o "APT::Sandbox::User=$(id -un)")
for i in 1 2 3 4 5; do apt-get "${own_apt[@]}" update -qq && break; sleep 5; done
(cd "$WORK" && for b in "${bins[@]}"; do
  apt-get "${own_apt[@]}" source -qq "$b=$(apt-cache policy "$b" | awk '/Candidate:/ {print $2}')" >/dev/null
done)
touch "$WORK/.fetched"
fi

srcdir() { find "$WORK" -maxdepth 1 -mindepth 1 -type d -name "$1" | head -1; }
done_() { [ -f "$PREFIX/.done-$1" ]; }  # a library already installed by an interrupted run
cm() {  # cmake configure + build + install of one source tree
  local src=$1; shift
  local name; name=$(basename "$src"); name=${name%%-[0-9]*}
  done_ "$name" && return 0
  local b="$WORK/build-$(basename "$src")"
  emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="-O2 -fwasm-exceptions" -DCMAKE_CXX_FLAGS="-O2 -fwasm-exceptions" "$@" >"$b.log" 2>&1 \
    || { tail -40 "$b.log"; exit 1; }
  cmake --build "$b" -j "$JOBS" >>"$b.log" 2>&1 && cmake --install "$b" >>"$b.log" 2>&1 \
    || { tail -40 "$b.log"; exit 1; }
  touch "$PREFIX/.done-$name"
}

t0=$(date +%s)
# SDL2: its CMake build (the autoconf one links a test program per check: minutes under emcc).
cm "$(srcdir 'libsdl2-2*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
echo "build-web-deps: SDL2 $(( $(date +%s) - t0 )) s" >&2
cm "$(srcdir 'freetype-*')" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cm "$(srcdir 'libsdl2-ttf-2*')" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_INSTALL=ON
cm "$(srcdir 'libsdl2-mixer-2*')" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_INSTALL=ON \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OGG=OFF -DSDL2MIXER_OPUS=OFF
cm "$(srcdir 'box2d-*')" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
cm "$(srcdir 'nlohmann-json3-*')" -DJSON_BuildTests=OFF -DJSON_Install=ON
cm "$(srcdir 'cli11-*')" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF

# SQLite: the amalgamation is generated with the host compiler and tclsh, then compiled with emcc.
sq="$(srcdir 'sqlite3-*')"
done_ sqlite3 || {
(cd "$sq" && mkdir -p host && cd host && ../configure --disable-tcl >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) \
  || { tail -30 "$sq/host/make.log" "$sq/host/configure.log" 2>/dev/null; exit 1; }
mkdir -p "$PREFIX/include" "$PREFIX/lib"
# No WAL: its index lives in shared memory, which the browser's file system cannot keep between
# visits; one page is one writer anyway, so the rollback journal is as good.
emcc -O2 -c "$sq/host/sqlite3.c" -o "$WORK/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
  -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_WAL
emar rcs "$PREFIX/lib/libsqlite3.a" "$WORK/sqlite3.o"
cp "$sq/host/sqlite3.h" "$sq/host/sqlite3ext.h" "$PREFIX/include/"
touch "$PREFIX/.done-sqlite3"
}
# stb: headers only.
mkdir -p "$PREFIX/include/stb" && cp "$(srcdir 'libstb-*')"/stb_*.h "$PREFIX/include/stb/"

# ImGui (the editor's panels, linked into the program): its sources compiled as one library,
# a pkg-config file, and the SDL renderer back end where the build looks for it.
done_ imgui || {
im="$(srcdir 'imgui-*')"
mkdir -p "$PREFIX/include/imgui/backends" "$PREFIX/lib/pkgconfig" "$PREFIX/usr/share/imgui/backends" "$WORK/imgui"
for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo; do
  em++ -O2 -fwasm-exceptions -I"$im" -I"$PREFIX/include" -c "$im/$f.cpp" -o "$WORK/imgui/$f.o"
done
em++ -O2 -fwasm-exceptions -I"$im" -c "$im/misc/cpp/imgui_stdlib.cpp" -o "$WORK/imgui/imgui_stdlib.o"
# As Debian's library: with the SDL platform back end inside.
em++ -O2 -fwasm-exceptions -I"$im" -I"$PREFIX/include/SDL2" -c "$im/backends/imgui_impl_sdl.cpp" -o "$WORK/imgui/imgui_impl_sdl.o"
emar rcs "$PREFIX/lib/libimgui.a" "$WORK"/imgui/*.o
cp "$im"/*.h "$im/misc/cpp/imgui_stdlib.h" "$PREFIX/include/imgui/"
cp "$im"/backends/imgui_impl_sdl*.h "$PREFIX/include/imgui/backends/"
cp "$im"/backends/imgui_impl_sdl*.cpp "$PREFIX/usr/share/imgui/backends/"
printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include/imgui\n\nName: imgui\nDescription: ImGui\nVersion: %s\nLibs: -L${libdir} -limgui\nCflags: -I${includedir} -I${prefix}/include\n' \
  "$PREFIX" "$(apt-cache policy libimgui-dev | awk '/Candidate:/ {print $2}')" >"$PREFIX/lib/pkgconfig/imgui.pc"
touch "$PREFIX/.done-imgui"
}

printf '%s\n' "$versions" "emcc $EMCC_VERSION" "recipe $RECIPE" >"$PREFIX/.complete"
rm -rf "$WORK"
echo "build-web-deps: done in $(( $(date +%s) - t0 )) s" >&2
echo "$PREFIX"
