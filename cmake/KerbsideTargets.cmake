# kerbside_library(name "dir;dir..." deps...)
# A static library of every .cpp under the given folders (or nothing, while a
# folder is still empty), with src/ as the include root. A folder inside
# another library's folder belongs to the library that names it (the
# presentation model's ui/ is not part of the presentation core).
#
# The build also keeps the engine layer's libraries apart: every quoted include
# in the files of a library under src/platform must name a header of the
# library itself or of a library it depends on (directly or through another).
# A wrong-way include stops the build with the file (see
# cmake/CheckEngineIncludes.cmake); the game's folders are held to their
# direction by kerbside_layer below.
function(kerbside_library name dirs)
  set(deps "")
  set(allowed ${dirs})
  foreach(dep IN LISTS ARGN)
    if(TARGET ${dep} OR dep MATCHES "::")
      list(APPEND deps ${dep})
    endif()
    get_property(dep_allowed GLOBAL PROPERTY KERBSIDE_ALLOWED_${dep})
    list(APPEND allowed ${dep_allowed})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY KERBSIDE_ALLOWED_${name} ${allowed})
  set_property(GLOBAL PROPERTY KERBSIDE_DIRS_${name} ${dirs})
  set_property(GLOBAL APPEND PROPERTY KERBSIDE_LIBRARIES ${name})

  set(found_any "")
  foreach(dir IN LISTS dirs)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND found_any ${found})
  endforeach()
  if(found_any)
    add_library(${name} STATIC)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${deps} PRIVATE kerbside_options kerbside_fuzz_coverage)
    if(TARGET kerbside_web_pch)
      target_precompile_headers(${name} REUSE_FROM kerbside_web_pch)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${deps})
  endif()

  get_property(deferred GLOBAL PROPERTY KERBSIDE_FINISH_DEFERRED)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY KERBSIDE_FINISH_DEFERRED ON)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL kerbside_finish_libraries)
  endif()
endfunction()

# The library that owns `file` (a path under src/): the one naming the longest
# folder that holds it, or "" for a file outside every library.
function(kerbside_owner_of file out)
  get_property(libraries GLOBAL PROPERTY KERBSIDE_LIBRARIES)
  set(best "")
  set(best_length 0)
  foreach(lib IN LISTS libraries)
    get_property(lib_dirs GLOBAL PROPERTY KERBSIDE_DIRS_${lib})
    foreach(dir IN LISTS lib_dirs)
      string(LENGTH "${dir}/" length)
      string(SUBSTRING "${file}" 0 ${length} head)
      if(head STREQUAL "${dir}/" AND length GREATER best_length)
        set(best ${lib})
        set(best_length ${length})
      endif()
    endforeach()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Runs once every library is declared: hands each its own files and adds the
# include check to its build.
function(kerbside_finish_libraries)
  get_property(libraries GLOBAL PROPERTY KERBSIDE_LIBRARIES)
  # "src/dir=library" for every folder, for the check's ownership look-ups.
  set(owners "")
  foreach(lib IN LISTS libraries)
    get_property(lib_dirs GLOBAL PROPERTY KERBSIDE_DIRS_${lib})
    foreach(dir IN LISTS lib_dirs)
      string(REGEX REPLACE "^src/" "" relative "${dir}")
      list(APPEND owners "${relative}=${lib}")
    endforeach()
  endforeach()
  foreach(lib IN LISTS libraries)
    get_property(lib_dirs GLOBAL PROPERTY KERBSIDE_DIRS_${lib})
    set(sources "")
    set(files "")
    foreach(dir IN LISTS lib_dirs)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}"
           "${PROJECT_SOURCE_DIR}/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/${dir}/*.h")
      foreach(file IN LISTS found)
        kerbside_owner_of("${file}" owner)
        if(NOT owner STREQUAL lib)
          continue()
        endif()
        list(APPEND files "${PROJECT_SOURCE_DIR}/${file}")
        if(file MATCHES "\\.cpp$")
          list(APPEND sources "${PROJECT_SOURCE_DIR}/${file}")
        endif()
      endforeach()
    endforeach()
    get_target_property(type ${lib} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    target_sources(${lib} PRIVATE ${sources})
    if(NOT lib_dirs MATCHES "^src/platform")
      continue()
    endif()
    get_property(allowed GLOBAL PROPERTY KERBSIDE_ALLOWED_${lib})
    list(TRANSFORM allowed REPLACE "^src/" "")
    set(stamp "${CMAKE_BINARY_DIR}/layering/${lib}.checked")
    string(REPLACE ";" "," files_arg "${files}")
    string(REPLACE ";" "," allowed_arg "${allowed}")
    string(REPLACE ";" "," owners_arg "${owners}")
    add_custom_command(OUTPUT "${stamp}"
      COMMAND ${CMAKE_COMMAND} -DLIBRARY=${lib} "-DFILES=${files_arg}" "-DALLOWED=${allowed_arg}"
              "-DOWNERS=${owners_arg}" "-DSTAMP=${stamp}" -P "${PROJECT_SOURCE_DIR}/cmake/CheckEngineIncludes.cmake"
      DEPENDS ${files} "${PROJECT_SOURCE_DIR}/cmake/CheckEngineIncludes.cmake"
      COMMENT "Checking the includes of ${lib}"
      VERBATIM)
    target_sources(${lib} PRIVATE "${stamp}")
  endforeach()
endfunction()

# kerbside_tests(name dir libs...)
# One test program per folder of tests/, each test in its own process.
# A program compiles as one unit (a unity build): the test files share
# gtest's, the standard library's and the engine's headers and the templates
# they instantiate, which otherwise took most of the build's time once per
# file. So the names in a test file's anonymous namespace must differ from
# those of the other files of its folder. KERBSIDE_UNITY_TESTS=OFF compiles
# each file on its own.
function(kerbside_tests name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${dir}/*_test.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${KERBSIDE_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE 0)
  if(KERBSIDE_SANITIZE)
    # The sanitizers check a test's own code as fully without optimisation, and the
    # optimiser took most of the sanitizer build's time on the large test units; the
    # game's libraries keep the preset's -O1.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  if(KERBSIDE_UNITY_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC takes the included test files for headers and warns when a test derives from a
    # fixture of the file's anonymous namespace; each file is still included only once.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  target_link_libraries(${name} PRIVATE ${ARGN} kerbside_test_support GTest::gtest GTest::gmock GTest::gtest_main kerbside_options)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
endfunction()

# kerbside_layer(folder target USES folders... LIBS libraries...)
# The library of one folder of the game (and of scenes/ and app/), linking the
# libraries of the folders it USES. The folder may include those, the folders
# they use in turn, and the engine layer; every build checks that its sources,
# headers and tests include nothing else, so a wrong-way include fails the build.
function(kerbside_layer folder target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "USES;LIBS")
  set(allowed platform)
  set(deps "")
  foreach(used IN LISTS arg_USES)
    list(APPEND allowed ${used})
    get_property(below GLOBAL PROPERTY KERBSIDE_LAYER_USES_${used})
    list(APPEND allowed ${below})
    get_property(usedTarget GLOBAL PROPERTY KERBSIDE_LAYER_TARGET_${used})
    if(usedTarget)
      list(APPEND deps ${usedTarget})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY KERBSIDE_LAYER_USES_${folder} ${allowed})
  set_property(GLOBAL PROPERTY KERBSIDE_LAYER_TARGET_${folder} ${target})
  kerbside_library(${target} src/${folder} ${deps} ${arg_LIBS})
  kerbside_check_includes(${folder} ${target} "${allowed}")
endfunction()

# kerbside_check_includes(folder target "allowed;folders" [SOURCES_ONLY])
# Runs cmake/CheckLayerIncludes.cmake over src/<folder> and (unless
# SOURCES_ONLY) tests/<folder> before `target` builds, and again whenever one
# of their files changes.
function(kerbside_check_includes folder target allowed)
  set(dirs "${PROJECT_SOURCE_DIR}/src/${folder}")
  if(NOT "SOURCES_ONLY" IN_LIST ARGN AND IS_DIRECTORY "${PROJECT_SOURCE_DIR}/tests/${folder}")
    list(APPEND dirs "${PROJECT_SOURCE_DIR}/tests/${folder}")
    list(APPEND allowed support)
  endif()
  set(files "")
  foreach(dir IN LISTS dirs)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.h" "${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  if(NOT files)
    return()
  endif()
  set(script "${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake")
  string(REPLACE "/" "_" name "${folder}")
  set(stamp "${CMAKE_BINARY_DIR}/layers/${name}.checked")
  string(REPLACE ";" "|" allowedArg "${allowed}")
  string(REPLACE ";" "|" dirsArg "${dirs}")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} "-DLAYER=${folder}" "-DALLOWED=${allowedArg}" "-DDIRS=${dirsArg}"
      "-DSTAMP=${stamp}" -P "${script}"
    DEPENDS ${files} "${script}"
    COMMENT "Checking what ${folder}/ includes"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_includes)
endfunction()
