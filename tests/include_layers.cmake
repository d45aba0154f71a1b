# Fails when a core folder includes a header of a folder above it, so the
# lower layers build and test on their own. Run as
#   cmake -DSRC=<repo>/src -P include_layers.cmake

cmake_minimum_required(VERSION 3.25)

# One row per checked folder: the folders whose headers it may include.
set(layers storage table_import)
set(allowed_storage storage)
set(allowed_table_import storage table_import)

if(NOT SRC)
  message(FATAL_ERROR "SRC is not set")
endif()
file(GLOB src_folders LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)

set(faults "")
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE files ${SRC}/${layer}/*.h ${SRC}/${layer}/*.cpp)
  if(NOT files)
    message(FATAL_ERROR "no sources under ${SRC}/${layer}")
  endif()
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "#[ \t]*include[ \t]*[\"<]([^/\">]+)/")
        continue()
      endif()
      set(folder ${CMAKE_MATCH_1})
      # Angle includes name system libraries unless the folder is one of ours.
      if(NOT folder IN_LIST src_folders)
        continue()
      endif()
      if(NOT folder IN_LIST allowed_${layer})
        file(RELATIVE_PATH shown ${SRC} ${file})
        string(STRIP "${line}" line)
        list(APPEND faults "${shown}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "headers included from a higher layer:\n  ${text}")
endif()
