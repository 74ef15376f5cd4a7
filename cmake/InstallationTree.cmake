# Lays out the installation tree under ROOT: <root>/QZVSystems.ini, <root>/Data/,
# <root>/Corbalt/{Corbalt.ini,TimeZone.ini,Help/,Data/}, <root>/Reports/.
foreach(dir Data Corbalt Corbalt/Help Corbalt/Data Reports)
  file(MAKE_DIRECTORY ${ROOT}/${dir})
endforeach()

function(write_if_missing file content)
  if(NOT EXISTS ${file})
    file(WRITE ${file} "${content}")
  endif()
endfunction()

# An empty DataPath means the embedded databases of this tree.
write_if_missing(${ROOT}/QZVSystems.ini "[QZV Systems]\r\nDataPath=\r\n\r\n[Corbalt]\r\nDataPath=\r\n")
write_if_missing(${ROOT}/Corbalt/Corbalt.ini "[Manager]\r\nFullAccess=0\r\n\r\n[LinesOdds]\r\nHideHTMLLink=0\r\n\r\n[PicksWagers]\r\nTestPlayer=\r\n")

# The help pages belong to the program: refreshed from the sources at every build.
if(DEFINED HELP_SOURCE AND IS_DIRECTORY ${HELP_SOURCE})
  file(COPY ${HELP_SOURCE}/ DESTINATION ${ROOT}/Corbalt/Help FILES_MATCHING PATTERN "*.htm")
endif()
# The pictures of the buttons the pages show, as the screens draw them.
foreach(picture IN LISTS HELP_PICTURES)
  file(COPY ${picture} DESTINATION ${ROOT}/Corbalt/Help)
endforeach()
