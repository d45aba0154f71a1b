# Fails when a core folder includes a header of a folder above it, so each
# layer builds and tests on its own. Run as
#   cmake -DSRC=<repo>/src -P include_layers.cmake
#
# The order, lowest first:
# - storage, net and process are the bottom: each includes only itself;
# - then the other core folders in the order of `layers`: each may include
#   the bottom folders and the folders listed before it.
# A core folder that is not listed yet counts as the topmost: it may include
# every listed folder, and none of them may include it. To place a new one,
# add it to `layers` above the folders it uses. `main` is the controller
# layer, above the whole core; it runs no SQL of its own, so it is also
# checked for statement texts and the statement helpers.

cmake_minimum_required(VERSION 3.25)

set(bottom storage net process)
set(layers operational workspace topology map reminders port_checks host_collection)
set(above_core main)

if(NOT SRC)
  message(FATAL_ERROR "SRC is not set")
endif()
file(GLOB src_entries LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
set(src_folders "")
foreach(entry IN LISTS src_entries)
  if(IS_DIRECTORY ${SRC}/${entry})
    list(APPEND src_folders ${entry})
  endif()
endforeach()

# What each folder may include.
set(checked "")
foreach(folder IN LISTS bottom)
  set(allowed_${folder} ${folder})
  list(APPEND checked ${folder})
endforeach()
set(below ${bottom})
foreach(folder IN LISTS layers)
  set(allowed_${folder} ${below} ${folder})
  list(APPEND below ${folder})
  list(APPEND checked ${folder})
endforeach()
foreach(folder IN LISTS src_folders)
  if(NOT folder IN_LIST checked AND NOT folder IN_LIST above_core)
    set(allowed_${folder} ${below} ${folder})
    list(APPEND checked ${folder})
  endif()
endforeach()

set(faults "")
foreach(layer IN LISTS checked)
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

set(sql_faults "")
file(GLOB_RECURSE files ${SRC}/main/*.h ${SRC}/main/*.cpp)
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX
       "\"(SELECT|INSERT|UPDATE|DELETE|REPLACE|CREATE|DROP|ALTER|PRAGMA|WITH|BEGIN) |db::(execute|query|first_row|Statement::prepare)")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH shown ${SRC} ${file})
    string(STRIP "${line}" line)
    list(APPEND sql_faults "${shown}: ${line}")
  endforeach()
endforeach()
if(sql_faults)
  list(JOIN sql_faults "\n  " text)
  message(FATAL_ERROR "SQL in the controller layer:\n  ${text}")
endif()
