# The browser build's libraries. scripts/build-web-deps.sh builds SDL2, Bullet and
# SQLite with emscripten into one prefix and copies the header-only libraries
# there; this file gives them the target names the native build gets from
# find_package, so the engine's libraries link the same way in both builds.
set(KERBSIDE_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/prefix"
  CACHE PATH "Where scripts/build-web-deps.sh installed the browser build's libraries")
set(web_prefix "${KERBSIDE_WEB_PREFIX}")
if(NOT EXISTS "${web_prefix}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${web_prefix}: run scripts/build-web-deps.sh (make web does)")
endif()

function(kerbside_web_library name include_dir)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE "${include_dir}")
  set(libs "")
  foreach(lib IN LISTS ARGN)
    list(APPEND libs "${web_prefix}/lib/lib${lib}.a")
  endforeach()
  target_link_libraries(${name} INTERFACE ${libs})
endfunction()

kerbside_web_library(SQLite::SQLite3 "${web_prefix}/include" sqlite3)
kerbside_web_library(SDL2::SDL2 "${web_prefix}/include/SDL2" SDL2)
kerbside_web_library(nlohmann_json::nlohmann_json "${web_prefix}/include")
kerbside_web_library(glm::glm "${web_prefix}/include")
set(BULLET_INCLUDE_DIRS "${web_prefix}/include/bullet")
set(BULLET_LIBRARIES "${web_prefix}/lib/libBulletDynamics.a" "${web_prefix}/lib/libBulletCollision.a"
  "${web_prefix}/lib/libLinearMath.a")

# GL is WebGL 2 through emscripten's OpenGL ES 3.0 layer; the compatibility
# headers (coroutines, bit_cast, the GL header) stand in for what libc++ 13 and
# the browser lack.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
target_link_options(PkgConfig::EPOXY INTERFACE -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# kerbside_web_page(target): links the game as web/out/index.{js,wasm,data} beside
# the page and its script.
function(kerbside_web_page target)
  set(out "${CMAKE_BINARY_DIR}/site")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${out}")
  # The game reads its data from /kerbside/data and the interface fonts from the
  # same path as on Debian, both packed into index.data.
  set(fonts "/usr/share/fonts/truetype/dejavu")
  # (SHELL: keeps CMake from folding the repeated option into one.)
  set(preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@/kerbside/data")
  foreach(face DejaVuSans DejaVuSans-Bold DejaVuSans-Oblique DejaVuSans-BoldOblique)
    list(APPEND preload "SHELL:--preload-file ${fonts}/${face}.ttf@${fonts}/${face}.ttf")
  endforeach()
  target_link_options(${target} PRIVATE ${preload} -lidbfs.js -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=0 -sENVIRONMENT=web
    "-sEXPORTED_FUNCTIONS=_main,_kerbside_web_flush,_kerbside_web_tilt,_kerbside_web_status,_kerbside_web_store_int"
    "-sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ccall,addRunDependency,removeRunDependency"
    # SDL's sound and joystick code calls these from its JavaScript (a file, as their
    # names start with a dollar sign that no shell or build tool should read).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library_funcs.json")
  foreach(file index.html kerbside.js kerbside.css smoke.js)
    add_custom_command(TARGET ${target} POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy_if_different
      "${PROJECT_SOURCE_DIR}/web/${file}" "${out}/${file}")
  endforeach()
endfunction()
