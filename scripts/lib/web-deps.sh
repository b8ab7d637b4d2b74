#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser build's libraries, built once with Debian's emscripten from Debian's own sources into
# build/web-deps/ and reused: nothing comes from anywhere but the Debian archive (no emscripten
# ports, no prebuilt binaries). Run it, or source it and call web_deps_build; either way it leaves
#   build/web-deps/prefix/        include/, lib/ and SDL2's CMake package
#   build/web-deps/web-deps.cmake what a web configure includes to find them all
#   build/web-deps/env.sh         the environment emcc needs here (NODE_PATH)
# Each library is rebuilt only when its stamp (named with its version) is missing.
set -euo pipefail

web_deps_repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
web_deps_dir="$web_deps_repo/build/web-deps"
web_deps_prefix="$web_deps_dir/prefix"
web_deps_jobs="$(nproc)"

web_deps_packages=(
  emscripten node-acorn cmake make build-essential dpkg-dev xz-utils tcl
  libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libstb-dev
  fonts-dejavu-core fonttools
)

web_deps_sudo() {
  if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

web_deps_log() { echo "web-deps: $*"; }

# Runs a step with its output in logs/<name>.log, shown only when the step fails.
web_deps_run() {
  local log="$web_deps_dir/logs/$1.log"
  shift
  mkdir -p "$web_deps_dir/logs"
  if ! "$@" >"$log" 2>&1; then
    echo "web-deps: failed: $*" >&2
    tail -n 40 "$log" >&2
    echo "web-deps: the whole output is in $log" >&2
    return 1
  fi
}

web_deps_install() {
  local missing=() package
  for package in "${web_deps_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  ((${#missing[@]} == 0)) && return 0
  web_deps_log "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  web_deps_sudo apt-get update -qq
  web_deps_sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Any deb-src already configured, in one-line or deb822 form?
web_deps_have_deb_src() {
  grep -qsE '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list && return 0
  grep -qsiE '^Types:.*\bdeb-src\b' /etc/apt/sources.list.d/*.sources
}

# Adds deb-src the ordinary way: the same URIs, suites and components as the Debian deb entries,
# in a file of our own, so the machine's own files stay as they are.
web_deps_add_deb_src() {
  local sources_file=/etc/apt/sources.list.d/convoy-sources.sources list_file=/etc/apt/sources.list.d/convoy-sources.list
  local deb822 oneline file files=(/dev/null)
  for file in /etc/apt/sources.list.d/*.sources; do
    if [ -f "$file" ] && [ "$file" != "$sources_file" ]; then files+=("$file"); fi
  done
  # deb822: every stanza whose Types has deb and whose URIs are Debian's, copied with Types: deb-src.
  deb822="$(awk '
    function flush() {
      if (types ~ /(^|[ \t])deb([ \t]|$)/ && uris ~ /debian/ && enabled !~ /^[Nn][Oo]/) {
        if (out != "") out = out "\n"
        out = out "Types: deb-src\n" body
      }
      types = ""; uris = ""; enabled = ""; body = ""
    }
    FNR == 1 { flush() }
    /^[ \t]*#/ { next }
    /^[ \t]*$/ { flush(); next }
    {
      key = tolower($1)
      if (key == "types:") { types = $0; sub(/^[^:]*:/, "", types); next }
      if (key == "uris:") { uris = $0 }
      if (key == "enabled:") { enabled = $2 }
      body = body $0 "\n"
    }
    END { flush(); printf "%s", out }
  ' "${files[@]}")"
  # One-line form: deb lines of Debian's archive become deb-src lines.
  oneline="$({ cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
    sed -nE 's/^[[:space:]]*deb([[:space:]]+.*debian.*)$/deb-src\1/p')"
  if [ -z "$deb822" ] && [ -z "$oneline" ]; then
    echo "web-deps: no Debian deb entries found to add deb-src for" >&2
    return 1
  fi
  web_deps_log "adding Debian source entries"
  if [ -n "$deb822" ]; then
    printf '# Added by scripts/lib/web-deps.sh: Debian sources for the browser build.\n%s\n' "$deb822" |
      web_deps_sudo tee "$sources_file" >/dev/null
  fi
  if [ -n "$oneline" ]; then
    printf '# Added by scripts/lib/web-deps.sh: Debian sources for the browser build.\n%s\n' "$oneline" |
      web_deps_sudo tee "$list_file" >/dev/null
  fi
}

web_deps_sources() {
  if ! web_deps_have_deb_src; then
    web_deps_add_deb_src
    web_deps_sudo apt-get update -qq
  elif ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
    # Configured but never fetched.
    web_deps_sudo apt-get update -qq
  fi
}

# The version the archive offers for a source package (the newest, as apt-get source picks).
web_deps_src_version() {
  apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -n 1
}

# Fetches and unpacks a source package into src/<package>-<version>, once; prints that folder.
web_deps_fetch() {
  local package="$1" version plain dir dsc
  # The whole Debian version (less any epoch, as in file names) names the folder and so the
  # stamp: a security update of a package builds it again.
  version="$(web_deps_src_version "$package")"
  plain="${version#*:}"
  dir="$web_deps_dir/src/$package-$plain"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir"
    mkdir -p "$web_deps_dir/src/dl-$package"
    # Quiet unless it fails; then once more, to show why.
    (
      cd "$web_deps_dir/src/dl-$package"
      if ! apt-get source -qq --download-only "$package=$version" >/dev/null 2>&1; then
        apt-get source -q --download-only "$package=$version"
      fi
    )
    dsc="$web_deps_dir/src/dl-$package/${package}_${plain}.dsc"
    # apt has checked the files against the signed archive index; dpkg-source's own signature
    # check only finds no maintainer keys here, so its output shows only when it fails.
    local log
    if ! log="$(dpkg-source --no-copy -x "$dsc" "$dir" 2>&1)"; then
      echo "$log" >&2
      return 1
    fi
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# The environment emcc needs on this machine.
web_deps_env() {
  local acorn
  # The machine's node may not be Debian's and then does not look in Debian's module folder,
  # where node-acorn lives; optimised links run acorn-optimizer.js and need it.
  acorn="$(dpkg -L node-acorn | grep -E '/acorn/package\.json$' | head -n 1)"
  web_deps_node_modules="$(dirname "$(dirname "$acorn")")"
  case ":${NODE_PATH:-}:" in
  *":$web_deps_node_modules:"*) ;;
  *) export NODE_PATH="$web_deps_node_modules${NODE_PATH:+:$NODE_PATH}" ;;
  esac
  cat >"$web_deps_dir/env.sh" <<EOF
# Written by scripts/lib/web-deps.sh: source before running emcc on these libraries.
export NODE_PATH="$web_deps_node_modules\${NODE_PATH:+:\$NODE_PATH}"
EOF
}

web_deps_stamp() { echo "$web_deps_dir/stamps/$1"; }

# Fetches a source package and readies an empty build folder for it; false when it is built
# already. Sets the caller's dir, version, stamp and build.
#   web_deps_begin PACKAGE NAME LABEL   (NAME names the stamp and the build folder)
web_deps_begin() {
  dir="$(web_deps_fetch "$1")"
  version="${dir##*/"$1"-}"
  stamp="$(web_deps_stamp "$2-$version")"
  [ -f "$stamp" ] && return 1
  web_deps_log "building $3 $version"
  build="$web_deps_dir/build/$2"
  rm -rf "$build"
}

web_deps_sdl2() {
  local dir version stamp build
  # Built for size, and without what the page never uses: SDL's own 2D renderer (the game draws with
  # WebGL itself), force feedback, sensors, the desktop OpenGL and the dummy drivers.
  web_deps_begin libsdl2 sdl2-small SDL2 || return 0
  web_deps_run sdl2-configure emcmake cmake -S "$dir" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-Os -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$web_deps_prefix" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF \
    -DSDL_RENDER=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_OPENGL=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF
  web_deps_run sdl2-build cmake --build "$build" -j "$web_deps_jobs"
  web_deps_run sdl2-install cmake --install "$build"
  touch "$stamp"
}

web_deps_bullet() {
  local dir version stamp build
  web_deps_begin bullet bullet Bullet || return 0
  web_deps_run bullet-configure emcmake cmake -S "$dir" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DBUILD_EGL=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_SHARED_LIBS=OFF \
    -DINSTALL_LIBS=OFF -DBUILD_BULLET3=OFF
  web_deps_run bullet-build cmake --build "$build" --target LinearMath BulletCollision -j "$web_deps_jobs"
  mkdir -p "$web_deps_prefix/lib" "$web_deps_prefix/include/bullet"
  cp "$build/src/LinearMath/libLinearMath.a" "$build/src/BulletCollision/libBulletCollision.a" "$web_deps_prefix/lib/"
  # Headers in the layout Debian installs them (include/bullet/...), so the same includes work.
  (cd "$dir/src" && find LinearMath BulletCollision -name '*.h' -exec cp --parents {} "$web_deps_prefix/include/bullet/" \; &&
    cp btBulletCollisionCommon.h "$web_deps_prefix/include/bullet/")
  touch "$stamp"
}

web_deps_imgui() {
  local dir version stamp build
  local sources=(imgui imgui_draw imgui_tables imgui_widgets imgui_demo backends/imgui_impl_sdl backends/imgui_impl_opengl3)
  web_deps_begin imgui imgui-small "Dear ImGui" || return 0
  mkdir -p "$build/backends" "$web_deps_prefix/lib" "$web_deps_prefix/include/imgui/backends"
  # WebGL 2 is OpenGL ES 3.0; SDL's headers come from the SDL2 just built, never the host's.
  printf '%s\n' "${sources[@]}" | web_deps_run imgui-build xargs -P "$web_deps_jobs" -I{} \
    em++ -Os -std=c++20 -DIMGUI_IMPL_OPENGL_ES3 -I"$dir" -I"$web_deps_prefix/include/SDL2" \
    -c "$dir/{}.cpp" -o "$build/{}.o"
  rm -f "$web_deps_prefix/lib/libimgui.a"
  local objects=("${sources[@]/#/$build/}")
  emar rcs "$web_deps_prefix/lib/libimgui.a" "${objects[@]/%/.o}"
  cp "$dir"/imconfig.h "$dir"/imgui.h "$dir"/imgui_internal.h "$dir"/imstb_*.h "$web_deps_prefix/include/imgui/"
  cp "$dir"/backends/imgui_impl_sdl.h "$dir"/backends/imgui_impl_opengl3*.h "$web_deps_prefix/include/imgui/backends/"
  touch "$stamp"
}

web_deps_sqlite() {
  local dir version stamp build
  web_deps_begin sqlite3 sqlite3-small SQLite || return 0
  mkdir -p "$build" "$web_deps_prefix/lib" "$web_deps_prefix/include"
  # The amalgamation is generated on the host (it needs tclsh); only sqlite3.c goes to emcc.
  (cd "$build" && web_deps_run sqlite3-configure "$dir/configure" && web_deps_run sqlite3-amalgamation make -j "$web_deps_jobs" sqlite3.c)
  # No threads in the browser; no extension loading (no dlopen there either). Built for size, without
  # what the store never asks for (JSON in SQL, UTF-16, shared cache, tracing, the old API): a few
  # hundred kilobytes less for the page to load.
  emcc -Os -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_JSON -DSQLITE_OMIT_DEPRECATED \
    -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_UTF16 \
    -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_TRACE -DSQLITE_DQS=0 \
    -c "$build/sqlite3.c" -o "$build/sqlite3.o"
  rm -f "$web_deps_prefix/lib/libsqlite3.a"
  emar rcs "$web_deps_prefix/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/sqlite3.h" "$build/sqlite3ext.h" "$web_deps_prefix/include/"
  touch "$stamp"
}

# Copies the include folder of a Debian package into prefix/include, keeping the layout under
# /usr/include, so the web compiler never needs the host's /usr/include.
web_deps_copy_headers() {
  local package="$1"
  (cd /usr/include && dpkg -L "$package" | sed -n 's|^/usr/include/||p' | while read -r path; do
    if [ -f "$path" ]; then cp --parents "$path" "$web_deps_prefix/include/"; fi
  done)
}

web_deps_headers() {
  local package stamp versions=""
  local packages=(libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libstb-dev)
  for package in "${packages[@]}"; do
    versions+="$package=$(dpkg-query -W -f='${Version}' "$package");"
  done
  stamp="$(web_deps_stamp "headers-$(echo "$versions" | md5sum | cut -c1-12)")"
  [ -f "$stamp" ] && return 0
  web_deps_log "copying header-only libraries"
  mkdir -p "$web_deps_prefix/include"
  for package in "${packages[@]}"; do web_deps_copy_headers "$package"; done
  echo "$versions" | tr ';' '\n' >"$web_deps_prefix/include/.debian-versions"
  # Debian ships stb's code as a compiled library; for the browser it is compiled here from the headers.
  mkdir -p "$web_deps_dir/build/stb" "$web_deps_prefix/lib"
  cat >"$web_deps_dir/build/stb/stb.c" <<'EOF'
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>
EOF
  emcc -O2 -I"$web_deps_prefix/include/stb" -c "$web_deps_dir/build/stb/stb.c" -o "$web_deps_dir/build/stb/stb.o"
  rm -f "$web_deps_prefix/lib/libstb.a"
  emar rcs "$web_deps_prefix/lib/libstb.a" "$web_deps_dir/build/stb/stb.o"
  touch "$stamp"
}

# What a web configure includes: imported targets for every library, and variables for the folders.
web_deps_cmake() {
  cat >"$web_deps_dir/web-deps.cmake.new" <<'EOF'
# Written by scripts/lib/web-deps.sh. Include from a configure run by emcmake; it finds the browser
# builds of the game's libraries in build/web-deps/prefix and nothing of the host's.
set(WEB_DEPS_PREFIX "${CMAKE_CURRENT_LIST_DIR}/prefix")
set(WEB_DEPS_INCLUDE_DIR "${WEB_DEPS_PREFIX}/include")
set(WEB_DEPS_LIB_DIR "${WEB_DEPS_PREFIX}/lib")
# Our SDL2, not emscripten's stub (which asks for the port).
set(SDL2_DIR "${WEB_DEPS_LIB_DIR}/cmake/SDL2")
list(PREPEND CMAKE_FIND_ROOT_PATH "${WEB_DEPS_PREFIX}")
find_package(SDL2 CONFIG REQUIRED PATHS "${SDL2_DIR}" NO_DEFAULT_PATH)

function(web_deps_library name file)
  if(NOT TARGET ${name})
    add_library(${name} STATIC IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${WEB_DEPS_LIB_DIR}/${file}")
  endif()
endfunction()
function(web_deps_headers name)
  if(NOT TARGET ${name})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
  endif()
endfunction()

if(NOT TARGET SDL2)
  add_library(SDL2 INTERFACE IMPORTED GLOBAL)
  target_link_libraries(SDL2 INTERFACE SDL2::SDL2-static)
endif()

web_deps_library(LinearMath libLinearMath.a)
target_include_directories(LinearMath INTERFACE "${WEB_DEPS_INCLUDE_DIR}/bullet")
web_deps_library(BulletCollision libBulletCollision.a)
target_link_libraries(BulletCollision INTERFACE LinearMath)
set(BULLET_INCLUDE_DIRS "${WEB_DEPS_INCLUDE_DIR}/bullet")
set(BULLET_COLLISION_LIBRARY BulletCollision)
set(BULLET_MATH_LIBRARY LinearMath)
# The folders the host build takes from pkg-config, under the same names.
set(SDL2_INCLUDE_DIRS "${WEB_DEPS_INCLUDE_DIR}/SDL2")
set(IMGUI_INCLUDEDIR "${WEB_DEPS_INCLUDE_DIR}/imgui")
set(STB_INCLUDE_DIRS "${WEB_DEPS_INCLUDE_DIR}/stb")

# ImGui with its SDL2 and OpenGL ES 3 backends (IMGUI_IMPL_OPENGL_ES3).
web_deps_library(imgui libimgui.a)
target_include_directories(imgui INTERFACE "${WEB_DEPS_INCLUDE_DIR}/imgui" "${WEB_DEPS_INCLUDE_DIR}/imgui/backends")
target_compile_definitions(imgui INTERFACE IMGUI_IMPL_OPENGL_ES3)
target_link_libraries(imgui INTERFACE SDL2)

web_deps_library(sqlite3 libsqlite3.a)
target_include_directories(sqlite3 INTERFACE "${WEB_DEPS_INCLUDE_DIR}")
if(NOT TARGET SQLite::SQLite3)
  add_library(SQLite::SQLite3 ALIAS sqlite3)
endif()

web_deps_library(stb libstb.a)
target_include_directories(stb INTERFACE "${WEB_DEPS_INCLUDE_DIR}/stb")

# Header-only, under the names the host build uses. fmt in header-only mode; spdlog is header-only
# unless SPDLOG_COMPILED_LIB is set, and Debian's tweakme.h already points it at the external fmt.
web_deps_headers(fmt::fmt)
target_include_directories(fmt::fmt INTERFACE "${WEB_DEPS_INCLUDE_DIR}")
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
web_deps_headers(spdlog::spdlog)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)
foreach(name glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  web_deps_headers(${name})
  target_include_directories(${name} INTERFACE "${WEB_DEPS_INCLUDE_DIR}")
endforeach()
EOF
  # Rewritten only when it changes: a configure that includes it reruns when it is touched.
  if cmp -s "$web_deps_dir/web-deps.cmake.new" "$web_deps_dir/web-deps.cmake"; then
    rm "$web_deps_dir/web-deps.cmake.new"
  else
    mv "$web_deps_dir/web-deps.cmake.new" "$web_deps_dir/web-deps.cmake"
  fi
}

# The proof: one program that includes and links every library, built as .html/.js/.wasm with em++
# straight, and once more through web-deps.cmake, each run under node where it can run headless.
web_deps_smoke() {
  local smoke="$web_deps_dir/smoke" inc="$web_deps_prefix/include" lib="$web_deps_prefix/lib"
  mkdir -p "$smoke/cmake"
  cat >"$smoke/smoke.cpp" <<'EOF'
// Written by scripts/lib/web-deps.sh: touches every browser library once.
#include <SDL.h>
#include <btBulletCollisionCommon.h>
#include <emscripten.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <stb_image.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
int Check(bool ok, const char* what) {
    std::printf("%s %s\n", ok ? "ok" : "FAILED", what);
    return ok ? 0 : 1;
}

// The WebGL 2 context needs a page: under node SDL's video has no screen to ask.
bool InBrowser() {
    return EM_ASM_INT({ return typeof document != 'undefined'; }) != 0;
}

int WebGl2Context() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Check(false, SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("convoy", 0, 0, 320, 240, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    const bool backends = context != nullptr && ImGui_ImplSDL2_InitForOpenGL(window, context) &&
                          ImGui_ImplOpenGL3_Init("#version 300 es");
    if (backends) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
    return Check(backends, "webgl2 context and imgui backends");
}
}  // namespace

int main() {
    int failures = 0;

    btDbvtBroadphase broadphase;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    btBoxShape box(btVector3(1, 1, 1));
    btCollisionObject a;
    btCollisionObject b;
    a.setCollisionShape(&box);
    b.setCollisionShape(&box);
    b.getWorldTransform().setOrigin(btVector3(1.5f, 0, 0));
    world.addCollisionObject(&a);
    world.addCollisionObject(&b);
    world.performDiscreteCollisionDetection();
    failures += Check(dispatcher.getNumManifolds() == 1, "bullet");
    world.removeCollisionObject(&b);
    world.removeCollisionObject(&a);

    sqlite3* db = nullptr;
    int answer = 0;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK) {
        sqlite3_exec(
            db, "CREATE TABLE t(x); INSERT INTO t VALUES (42); SELECT x FROM t;",
            [](void* out, int, char** values, char**) { return *static_cast<int*>(out) = std::atoi(values[0]), 0; },
            &answer, nullptr);
    }
    sqlite3_close(db);
    failures += Check(answer == 42, "sqlite");

    const auto json = nlohmann::json::parse(R"({"cars": [1, 2, 3]})");
    failures += Check(json["cars"].size() == 3, "json");
    // Exceptions work only with -fexceptions; the content reader relies on them.
    bool caught = false;
    try {
        (void)nlohmann::json::parse("{");
    } catch (const nlohmann::json::exception&) {
        caught = true;
    }
    failures += Check(caught, "exceptions");

    failures += Check(fmt::format("{}-{:.1f}", "convoy", 2.5) == "convoy-2.5", "fmt");
    spdlog::info("spdlog {}", SPDLOG_VERSION);
    failures += Check(glm::length(glm::vec3(3, 4, 0)) == 5.0f, "glm");
    const unsigned char junk[4] = {1, 2, 3, 4};
    int w = 0, h = 0, n = 0;
    failures +=
        Check(stbi_load_from_memory(junk, 4, &w, &h, &n, 4) == nullptr && stbi_failure_reason() != nullptr, "stb");

    ImGui::CreateContext();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    failures += Check(width > 0 && height > 0, "imgui");

    if (InBrowser()) {
        failures += WebGl2Context();
    } else {
        failures += Check(SDL_Init(SDL_INIT_EVENTS) == 0, "sdl events (no page here, so no webgl2 context)");
        SDL_Quit();
    }
    ImGui::DestroyContext();

    std::printf("%s\n", failures == 0 ? "smoke passed" : "smoke FAILED");
    return failures == 0 ? 0 : 1;
}
EOF
  # MINIFY_HTML needs html-minifier, which Debian does not ship. -MD lists every header the program
  # read: none may come from the host's /usr/include.
  web_deps_run smoke-build em++ -O2 -std=c++20 -fexceptions -DFMT_HEADER_ONLY -MD -MF "$smoke/smoke.d" \
    -isystem "$inc" -isystem "$inc/SDL2" -isystem "$inc/bullet" -isystem "$inc/imgui" -isystem "$inc/imgui/backends" \
    -isystem "$inc/stb" "$smoke/smoke.cpp" -o "$smoke/smoke.html" \
    -L"$lib" -limgui -lSDL2 -lBulletCollision -lLinearMath -lsqlite3 -lstb \
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sMINIFY_HTML=0 -sEXIT_RUNTIME=1
  if grep -E '(^| )/usr/include/' "$smoke/smoke.d"; then
    echo "web-deps: the smoke program read the host's headers (above)" >&2
    return 1
  fi

  cat >"$smoke/cmake/CMakeLists.txt" <<'EOF'
# Written by scripts/lib/web-deps.sh: the smoke program again, finding everything through web-deps.cmake.
cmake_minimum_required(VERSION 3.25)
project(web_deps_smoke LANGUAGES C CXX)
set(CMAKE_CXX_STANDARD 20)
include(${CMAKE_CURRENT_LIST_DIR}/../../web-deps.cmake)
add_executable(smoke_cmake ../smoke.cpp)
set_target_properties(smoke_cmake PROPERTIES SUFFIX .html)
target_compile_options(smoke_cmake PRIVATE -fexceptions)
target_link_options(smoke_cmake PRIVATE -fexceptions -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sMINIFY_HTML=0
  -sEXIT_RUNTIME=1)
target_link_libraries(smoke_cmake PRIVATE SDL2 imgui BulletCollision LinearMath sqlite3 stb fmt::fmt spdlog::spdlog
  glm::glm nlohmann_json::nlohmann_json)
EOF
  web_deps_run smoke-cmake-configure emcmake cmake -S "$smoke/cmake" -B "$smoke/cmake/build" -DCMAKE_BUILD_TYPE=Release
  web_deps_run smoke-cmake-build cmake --build "$smoke/cmake/build" -j "$web_deps_jobs"
}

# Runs both smoke programs under node. Emscripten 3.1.6 fetches the .wasm with fetch() whenever it
# exists, and node's fetch takes no file paths, so node runs without it.
web_deps_smoke_run() {
  local program
  for program in "$web_deps_dir/smoke/smoke.js" "$web_deps_dir/smoke/cmake/build/smoke_cmake.js"; do
    web_deps_run "smoke-run-${program##*/}" node --no-experimental-fetch "$program"
    grep -q '^smoke passed$' "$web_deps_dir/logs/smoke-run-${program##*/}.log"
  done
  web_deps_log "smoke programs passed under node $(node --version) (WebGL 2 context: only in a browser)"
}

web_deps_build() {
  local start=$SECONDS
  web_deps_install
  mkdir -p "$web_deps_dir/src" "$web_deps_dir/stamps" "$web_deps_prefix"
  web_deps_sources
  web_deps_env
  web_deps_sdl2
  web_deps_bullet
  web_deps_imgui
  web_deps_sqlite
  web_deps_headers
  web_deps_cmake
  # The smoke program is built again when a library or this script (which holds its source) changed.
  local wasm="$web_deps_dir/smoke/smoke.wasm"
  if [ ! -f "$wasm" ] || [ "${BASH_SOURCE[0]}" -nt "$wasm" ] || [ -n "$(find "$web_deps_dir/stamps" -newer "$wasm")" ]; then
    web_deps_smoke
  fi
  web_deps_smoke_run
  web_deps_log "ready in build/web-deps ($((SECONDS - start)) s)"
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  web_deps_build "$@"
fi
