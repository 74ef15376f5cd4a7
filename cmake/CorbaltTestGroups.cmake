# Run by ctest (through a directory's TEST_INCLUDE_FILES): turns one GoogleTest program into ctest
# entries of a few cases each, so a program starts once per group instead of once per case while
# ctest -j still spreads the groups over the cores.
#
# Set by the caller (see corbalt_add_test):
#   CORBALT_GROUPS_PROGRAM     the test program
#   CORBALT_GROUPS_NAME        its target name, the entries' prefix
#   CORBALT_GROUPS_LIST        the file of ctest commands written here, reused while the program is unchanged
#   CORBALT_GROUPS_SIZE        the most cases in one entry
#   CORBALT_GROUPS_ENVIRONMENT the entries' environment (a ctest list)
#   CORBALT_GROUPS_TIMEOUT     seconds an entry may take
#   CORBALT_GROUPS_CMAKE       the cmake program, for its -E env
#   CORBALT_GROUPS_LOCK        a ctest RESOURCE_LOCK for every entry, or empty
#   CORBALT_GROUPS_SETTINGS    the file that sets these (rewritten only when they change)
#
# A group is the cases of one suite on one back-end (a case named .../SQLite or .../PostgreSQL),
# cut into entries of at most CORBALT_GROUPS_SIZE cases: "<program>.<suite>[#k][/<back-end>]".
# A suite whose name ends in "Alone" runs with no other entry beside it (ctest's RUN_SERIAL).
# An entry whose cases were all skipped exits 77 (see TestMain.cpp), which ctest shows as skipped;
# a failure still names its case in the output.

if(NOT EXISTS "${CORBALT_GROUPS_PROGRAM}")
  add_test("${CORBALT_GROUPS_NAME}_NOT_BUILT" "${CORBALT_GROUPS_NAME}_NOT_BUILT")
  return()
endif()

if(EXISTS "${CORBALT_GROUPS_LIST}" AND
   "${CORBALT_GROUPS_LIST}" IS_NEWER_THAN "${CORBALT_GROUPS_PROGRAM}" AND
   "${CORBALT_GROUPS_LIST}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}" AND
   "${CORBALT_GROUPS_LIST}" IS_NEWER_THAN "${CORBALT_GROUPS_SETTINGS}")
  include("${CORBALT_GROUPS_LIST}")
  return()
endif()

execute_process(
  COMMAND "${CORBALT_GROUPS_CMAKE}" -E env QT_QPA_PLATFORM=offscreen
          "${CORBALT_GROUPS_PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE listing_status
  TIMEOUT 120)
if(NOT listing_status EQUAL 0)
  # An entry that fails and shows why, rather than a program whose tests silently vanish.
  file(WRITE "${CORBALT_GROUPS_LIST}"
    "add_test([==[${CORBALT_GROUPS_NAME}_LISTING_FAILED]==] [==[${CORBALT_GROUPS_PROGRAM}]==] --gtest_list_tests)\n")
  include("${CORBALT_GROUPS_LIST}")
  return()
endif()

# Cases in the program's order, grouped by suite and back-end; the order of first appearance kept.
set(groups "")
set(suite "")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)" AND NOT suite STREQUAL "")
    set(case "${CMAKE_MATCH_1}")
    if(case MATCHES "^DISABLED_" OR suite MATCHES "^(.*/)?DISABLED_")
      continue()
    endif()
    set(group "${suite}")
    if(case MATCHES "/(SQLite|PostgreSQL)$")
      string(APPEND group "|${CMAKE_MATCH_1}")
    endif()
    # Keyed by program too: ctest reads every program's script in one scope, and a suite of the
    # same name in an earlier program would otherwise swallow this one's cases.
    string(MAKE_C_IDENTIFIER "${CORBALT_GROUPS_NAME}|${group}" key)
    if(NOT DEFINED cases_${key})
      list(APPEND groups "${group}")
      set(cases_${key} "")
    endif()
    list(APPEND cases_${key} "${suite}.${case}")
  endif()
endforeach()

set(script "")
foreach(group IN LISTS groups)
  string(MAKE_C_IDENTIFIER "${CORBALT_GROUPS_NAME}|${group}" key)
  set(cases ${cases_${key}})
  list(LENGTH cases count)
  math(EXPR parts "(${count} + ${CORBALT_GROUPS_SIZE} - 1) / ${CORBALT_GROUPS_SIZE}")
  if(group MATCHES "^(.*)\\|(.*)$")
    set(suite_part "${CMAKE_MATCH_1}")
    set(backend_part "/${CMAKE_MATCH_2}")
  else()
    set(suite_part "${group}")
    set(backend_part "")
  endif()
  math(EXPR last "${parts} - 1")
  foreach(part RANGE ${last})
    math(EXPR first "${part} * ${CORBALT_GROUPS_SIZE}")
    list(SUBLIST cases ${first} ${CORBALT_GROUPS_SIZE} chunk)
    list(JOIN chunk ":" filter)
    set(name "${CORBALT_GROUPS_NAME}.${suite_part}")
    if(parts GREATER 1)
      math(EXPR number "${part} + 1")
      string(APPEND name "#${number}")
    endif()
    string(APPEND name "${backend_part}")
    string(APPEND script
      "add_test([==[${name}]==] [==[${CORBALT_GROUPS_PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT [==[${CORBALT_GROUPS_ENVIRONMENT}]==]"
      " TIMEOUT ${CORBALT_GROUPS_TIMEOUT} SKIP_RETURN_CODE 77)\n")
    # A suite that stops the test cluster runs with nothing beside it.
    if(suite_part MATCHES "Alone$")
      string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES RUN_SERIAL TRUE)\n")
    endif()
    if(NOT CORBALT_GROUPS_LOCK STREQUAL "")
      string(APPEND script
        "set_tests_properties([==[${name}]==] PROPERTIES RESOURCE_LOCK [==[${CORBALT_GROUPS_LOCK}]==])\n")
    endif()
  endforeach()
endforeach()
file(WRITE "${CORBALT_GROUPS_LIST}" "${script}")
include("${CORBALT_GROUPS_LIST}")
