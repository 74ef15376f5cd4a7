# Tests of the common utility class and its neighbours.
target_sources(QzCommonTests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UtilityTestSupport.h
  ${CMAKE_CURRENT_LIST_DIR}/CCommonFilesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCommonIniTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCommonRegistryTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCommonTextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCommonTimeZoneTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CFileVersionTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CLogFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CMessagesTest.cpp
)
