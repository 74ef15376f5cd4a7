# The common utility class and its neighbours: INI and text files, files and folders, key and
# text tests, time zones, date format and settings store, record messages, versions, log files.
target_sources(QzCommon PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AppInstanceLock.cpp ${CMAKE_CURRENT_LIST_DIR}/AppInstanceLock.h
  ${CMAKE_CURRENT_LIST_DIR}/CCommon.h ${CMAKE_CURRENT_LIST_DIR}/CCommon_p.h
  ${CMAKE_CURRENT_LIST_DIR}/CCommon_Files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCommon_Ini.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCommon_Registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCommon_Text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCommon_TimeZone.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CFileVersion.cpp ${CMAKE_CURRENT_LIST_DIR}/CFileVersion.h
  ${CMAKE_CURRENT_LIST_DIR}/CLogFile.cpp ${CMAKE_CURRENT_LIST_DIR}/CLogFile.h
  ${CMAKE_CURRENT_LIST_DIR}/CMessages.cpp ${CMAKE_CURRENT_LIST_DIR}/CMessages.h
  ${CMAKE_CURRENT_LIST_DIR}/VersionMarker.h
)
# The connection test of ActiveInternetConnection.
target_link_libraries(QzCommon PUBLIC Qt6::Network)
