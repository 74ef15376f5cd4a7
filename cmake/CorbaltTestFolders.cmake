# The test programs' folders: found in the source tree, not listed, so a new tests/ folder needs no
# edit anywhere; and never skipped without a word.

# The source folders that joined the build (add_subdirectory), from dir down.
function(_corbalt_joined_folders dir out)
  set(found ${dir})
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _corbalt_joined_folders(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every tests/CMakeLists.txt below the source folder; build trees (a build* folder or one holding
# a CMakeCache.txt) and hidden folders at the top are passed over. CONFIGURE_DEPENDS: a new one
# brings the configure back at the next build.
function(_corbalt_test_lists out)
  file(GLOB tops LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/*)
  set(lists "")
  foreach(top IN LISTS tops)
    set(path ${CMAKE_SOURCE_DIR}/${top})
    if(NOT IS_DIRECTORY ${path} OR top MATCHES "^(\\.|build)" OR EXISTS ${path}/CMakeCache.txt)
      continue()
    endif()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${path}/CMakeLists.txt)
    list(FILTER found INCLUDE REGEX "/tests/CMakeLists\\.txt$")
    list(APPEND lists ${found})
  endforeach()
  list(SORT lists)
  set(${out} ${lists} PARENT_SCOPE)
endfunction()

# Adds the tests/ folder of every folder that joined the build; a tests/ folder with a
# CMakeLists.txt whose own folder did not join is a configure error naming it.
function(corbalt_add_test_folders)
  _corbalt_joined_folders(${CMAKE_SOURCE_DIR} joined)
  _corbalt_test_lists(lists)
  set(stray "")
  foreach(list_file IN LISTS lists)
    get_filename_component(tests ${list_file} DIRECTORY)
    get_filename_component(owner ${tests} DIRECTORY)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${tests})
    if(owner IN_LIST joined)
      add_subdirectory(${tests} ${CMAKE_BINARY_DIR}/${rel})
    else()
      file(RELATIVE_PATH owner_rel ${CMAKE_SOURCE_DIR} ${owner})
      list(APPEND stray "${rel}/CMakeLists.txt (${owner_rel}/ does not join the build)")
    endif()
  endforeach()
  if(stray)
    list(JOIN stray "\n  " names)
    message(FATAL_ERROR "A tests/ folder whose own folder does not join the build would never run:\n  ${names}\n"
      "Give that folder a CMakeLists.txt the build reaches (the top-level folder list, or its parent's "
      "add_subdirectory), or move the tests beside the code they test.")
  endif()
endfunction()
