# One helper per target kind, so that adding a library, a program or a test is one short block.

set(CORBALT_WARNINGS -Wall -Wextra)
set(CORBALT_PCH_HEADERS <QString> <QStringList> <QVariant> <QList> <QHash> <QDateTime> <QDebug>)

function(_corbalt_common_settings target)
  target_compile_options(${target} PRIVATE ${CORBALT_WARNINGS})
  target_compile_definitions(${target} PRIVATE CORBALT_VERSION="${PROJECT_VERSION}")
  if(CORBALT_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  target_precompile_headers(${target} PRIVATE ${CORBALT_PCH_HEADERS})
endfunction()

# corbalt_add_library(name SOURCES ... [DEPENDS ...] [QT Core Sql ...])
function(corbalt_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;QT" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  _corbalt_common_settings(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  set(qtlibs Qt6::Core)
  foreach(component IN LISTS ARG_QT)
    list(APPEND qtlibs Qt6::${component})
  endforeach()
  target_link_libraries(${name} PUBLIC ${qtlibs} ${ARG_DEPENDS})
endfunction()

# corbalt_add_program(name [OUTPUT_NAME n] [DIRECTORY dir] SOURCES ... [DEPENDS ...])
function(corbalt_add_program name)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME;DIRECTORY" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _corbalt_common_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  if(ARG_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  if(ARG_DIRECTORY)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ARG_DIRECTORY})
  endif()
endfunction()

# corbalt_add_test(name [GUI] SOURCES ... [DEPENDS ...])
# Each test case becomes its own ctest entry, so ctest -j spreads them over the cores. GUI tests
# get a QApplication (offscreen), the others a QCoreApplication.
function(corbalt_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _corbalt_common_settings(${name})
  if(ARG_GUI)
    set(test_main CorbaltTestMainGui)
  else()
    set(test_main CorbaltTestMain)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} CorbaltTesting ${test_main} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=America/Los_Angeles;LC_ALL=C.UTF-8"
               TIMEOUT 300)
endfunction()

# corbalt_add_bench(name SOURCES ... [DEPENDS ...])
# A Google Benchmark program. It takes --smoke (every case once, on a few rows) and
# --backend=SQLite|PostgreSQL; with the tests on, ctest runs it so per back-end
# (<name>.Smoke/SQLite, <name>.Smoke/PostgreSQL), and exit status 77 marks a back-end it skipped.
function(corbalt_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _corbalt_common_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark)
  if(CORBALT_TESTS)
    foreach(backend SQLite PostgreSQL)
      add_test(NAME ${name}.Smoke/${backend} COMMAND ${name} --smoke --backend=${backend})
      set_tests_properties(${name}.Smoke/${backend} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=America/Los_Angeles;LC_ALL=C.UTF-8"
        SKIP_RETURN_CODE 77
        TIMEOUT 300)
    endforeach()
  endif()
endfunction()
