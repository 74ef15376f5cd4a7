# One helper per target kind, so that adding a library, a program or a test is one short block.

# GCC 12 also warns for the members a designated initializer leaves to their defaults, which is
# the point of writing one (the grid's column layouts, the options of a save).
set(CORBALT_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)
if(CMAKE_UNITY_BUILD)
  # In a batch the sources are included files, and GCC takes a fixture class of a test's
  # anonymous namespace for one declared in a header.
  list(APPEND CORBALT_WARNINGS -Wno-subobject-linkage)
endif()

function(_corbalt_flags target)
  target_compile_options(${target} PRIVATE ${CORBALT_WARNINGS})
  target_compile_definitions(${target} PRIVATE CORBALT_VERSION="${PROJECT_VERSION}")
  if(CORBALT_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# Precompiled headers are made once per kind of target and shared (each one costs as much as
# several sources): Qt's core headers; those and the common widgets; and for the tests the same
# with GoogleTest. A target uses the widgets' kind when it or a library it names uses widgets.
set(CORBALT_PCH_CORE <QString> <QStringList> <QVariant> <QList> <QHash> <QSet> <QByteArray> <QDate>
  <QDateTime> <QDebug> <QObject> <QDir> <QFile> <QFileInfo> <QRegularExpression> <QTemporaryDir>)
set(CORBALT_PCH_WIDGETS ${CORBALT_PCH_CORE} <QApplication> <QWidget> <QDialog> <QLabel> <QLineEdit>
  <QPushButton> <QToolButton> <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QTableView>)

function(_corbalt_pch_donor name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
  add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/cmake/PrecompiledHeader.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  _corbalt_flags(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

_corbalt_pch_donor(CorbaltPchCore HEADERS ${CORBALT_PCH_CORE} LIBS Qt6::Core)
_corbalt_pch_donor(CorbaltPchWidgets HEADERS ${CORBALT_PCH_WIDGETS} LIBS Qt6::Widgets)
if(CORBALT_TESTS OR CORBALT_BENCH)
  _corbalt_pch_donor(CorbaltPchTest HEADERS ${CORBALT_PCH_CORE} <gtest/gtest.h> <gmock/gmock.h>
    LIBS Qt6::Core GTest::gtest GTest::gmock)
  _corbalt_pch_donor(CorbaltPchTestGui HEADERS ${CORBALT_PCH_WIDGETS} <gtest/gtest.h> <gmock/gmock.h>
    LIBS Qt6::Widgets GTest::gtest GTest::gmock)
endif()

# True when one of the names is Qt's widgets or a library of ours marked as using them.
function(_corbalt_uses_widgets out)
  set(result FALSE)
  foreach(dep IN LISTS ARGN)
    if(dep STREQUAL "Qt6::Widgets")
      set(result TRUE)
    elseif(TARGET ${dep})
      get_target_property(widgets ${dep} CORBALT_WIDGETS)
      if(widgets)
        set(result TRUE)
      endif()
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# A unity batch takes the next sources of its target's list, so the list is sorted by path once
# every folder has added to it: neither the order of a glob nor the order in which folders add
# their sources decides which sources share a batch. No source is kept out of the batches: a name
# in a source's anonymous namespace is no other source's of the target (tools/compile-alone.sh
# compiles a source without its batch-mates).
function(_corbalt_sort_sources target)
  get_target_property(sources ${target} SOURCES)
  set(absolute "")
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(IS_ABSOLUTE "${source}" OR source MATCHES "^\\$<")
      list(APPEND absolute "${source}")
    else()
      list(APPEND absolute "${dir}/${source}")
    endif()
  endforeach()
  list(SORT absolute)
  set_property(TARGET ${target} PROPERTY SOURCES ${absolute})
endfunction()

# target: the new target; GUI: whether it uses widgets; TEST: whether it is a test program.
function(_corbalt_common_settings target gui test)
  if(CMAKE_UNITY_BUILD)
    # A deferred call reads its arguments when it runs: the target's name goes in as written.
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _corbalt_sort_sources [[${target}]])")
  endif()
  _corbalt_flags(${target})
  set(donor CorbaltPch)
  if(test)
    string(APPEND donor Test)
    if(gui)
      string(APPEND donor Gui)
    endif()
  elseif(gui)
    string(APPEND donor Widgets)
  else()
    string(APPEND donor Core)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
  if(gui)
    set_target_properties(${target} PROPERTIES CORBALT_WIDGETS TRUE)
  endif()
endfunction()

# corbalt_add_library(name SOURCES ... [DEPENDS ...] [QT Core Sql ...])
function(corbalt_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;QT" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set(qtlibs Qt6::Core)
  foreach(component IN LISTS ARG_QT)
    list(APPEND qtlibs Qt6::${component})
  endforeach()
  _corbalt_uses_widgets(gui ${qtlibs} ${ARG_DEPENDS})
  _corbalt_common_settings(${name} ${gui} FALSE)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${qtlibs} ${ARG_DEPENDS})
endfunction()

# corbalt_add_program(name [OUTPUT_NAME n] [DIRECTORY dir] SOURCES ... [DEPENDS ...])
function(corbalt_add_program name)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME;DIRECTORY" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _corbalt_uses_widgets(gui ${ARG_DEPENDS})
  _corbalt_common_settings(${name} ${gui} FALSE)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  if(ARG_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  if(ARG_DIRECTORY)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ARG_DIRECTORY})
  endif()
endfunction()

# corbalt_add_test(name [GUI] [GROUP_SIZE n] [RESOURCE_LOCK lock] SOURCES ... [DEPENDS ...])
# ctest runs the program once per group of cases (see CorbaltTestGroups.cmake): the cases of one
# suite on one back-end, at most GROUP_SIZE (default 20) to a process, so ctest -j spreads the
# groups over the cores and a test costs little beyond its own work. GUI tests get a
# QApplication (offscreen), the others a QCoreApplication. RESOURCE_LOCK keeps the program's
# entries from running beside another entry holding the same lock.
# Held by the tests that make, or count on the absence of, the databases of the program's fixed
# names ("corbalt", "qzv") on the test cluster.
set(CORBALT_PROGRAM_DATABASES_LOCK program-databases)
set(CORBALT_TEST_GROUPS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CorbaltTestGroups.cmake)
set(CORBALT_TEST_TZ "America/Los_Angeles" CACHE STRING "The time zone the tests run in")
set(CORBALT_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=${CORBALT_TEST_TZ};LC_ALL=C.UTF-8")
function(corbalt_add_test name)
  cmake_parse_arguments(ARG "GUI" "GROUP_SIZE;RESOURCE_LOCK" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_GROUP_SIZE)
    set(ARG_GROUP_SIZE 20)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  _corbalt_uses_widgets(gui ${ARG_DEPENDS})
  if(ARG_GUI)
    set(gui TRUE)
  endif()
  _corbalt_common_settings(${name} ${gui} TRUE)
  if(ARG_GUI)
    set(test_main CorbaltTestMainGui)
  else()
    set(test_main CorbaltTestMain)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} CorbaltTesting ${test_main} GTest::gtest GTest::gmock)
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${name}_groups)
  file(GENERATE OUTPUT ${base}_include.cmake CONTENT
"set(CORBALT_GROUPS_PROGRAM [==[$<TARGET_FILE:${name}>]==])
set(CORBALT_GROUPS_NAME [==[${name}]==])
set(CORBALT_GROUPS_LIST [==[${base}_tests.cmake]==])
set(CORBALT_GROUPS_SIZE ${ARG_GROUP_SIZE})
set(CORBALT_GROUPS_ENVIRONMENT [==[${CORBALT_TEST_ENVIRONMENT}]==])
set(CORBALT_GROUPS_TIMEOUT 600)
set(CORBALT_GROUPS_LOCK [==[${ARG_RESOURCE_LOCK}]==])
set(CORBALT_GROUPS_SETTINGS [==[${base}_include.cmake]==])
set(CORBALT_GROUPS_CMAKE [==[${CMAKE_COMMAND}]==])
include([==[${CORBALT_TEST_GROUPS_SCRIPT}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
endfunction()

# corbalt_add_bench(name SOURCES ... [DEPENDS ...])
# A Google Benchmark program. It takes --smoke (every case once, on a few rows) and
# --backend=SQLite|PostgreSQL; with the tests on, ctest runs it so per back-end
# (<name>.Smoke/SQLite, <name>.Smoke/PostgreSQL), and exit status 77 marks a back-end it skipped.
function(corbalt_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _corbalt_uses_widgets(gui ${ARG_DEPENDS})
  _corbalt_common_settings(${name} ${gui} FALSE)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark)
  if(CORBALT_TESTS)
    foreach(backend SQLite PostgreSQL)
      add_test(NAME ${name}.Smoke/${backend} COMMAND ${name} --smoke --backend=${backend})
      set_tests_properties(${name}.Smoke/${backend} PROPERTIES
        ENVIRONMENT "${CORBALT_TEST_ENVIRONMENT}"
        SKIP_RETURN_CODE 77
        TIMEOUT 300)
    endforeach()
    set_tests_properties(${name}.Smoke/PostgreSQL PROPERTIES RESOURCE_LOCK ${CORBALT_PROGRAM_DATABASES_LOCK})
  endif()
endfunction()

# pkg_check_modules(<prefix> REQUIRED IMPORTED_TARGET <module>) and a check of every library its
# pkg-config file names for the link: the module can be installed without them (Debian's
# libxlsxwriter-dev asks for -lz and does not bring zlib1g-dev), and the build would otherwise
# stop only at the last links with "cannot find -l<name>".
function(corbalt_pkg_module prefix module)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${module})
  set(missing)
  foreach(library IN LISTS ${prefix}_LIBRARIES)
    if(NOT pkgcfg_lib_${prefix}_${library})
      list(APPEND missing "-l${library}")
    endif()
  endforeach()
  if(missing)
    list(JOIN missing " " missing)
    message(FATAL_ERROR "${module} is installed, but not the libraries its pkg-config file names for the "
      "link: ${missing}. Install the Debian packages of tools/packages.sh (-lz comes with zlib1g-dev), "
      "then configure again.")
  endif()
endfunction()
