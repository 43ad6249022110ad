# The engine's modules and the game's layers, each a static library whose link line is also its
# include path: a target compiles against a tree of its own in the build folder that holds only
# its own source folders and those of the targets it links, so an include from a module or layer it
# does not link is a build error ("file not found"), not a silent cycle closed at the final link.
#
# Every target is linked whole (component types register themselves from static initialisers that
# nothing else references), and always with the same link feature, as CMake requires.

set(SNIPER_INCLUDE_TREES ${CMAKE_BINARY_DIR}/include)

# Makes the include tree ROOT: a symbolic link per folder of DIRS (relative to src/), a folder
# inside another one of the list being covered by the outer link.
function(sniper_make_include_tree root)
  file(REMOVE_RECURSE ${root})   # removes the links, never what they point to
  set(dirs ${ARGN})
  list(REMOVE_DUPLICATES dirs)
  foreach(dir ${dirs})
    set(covered FALSE)
    foreach(other ${dirs})
      if(NOT other STREQUAL dir AND dir MATCHES "^${other}/")
        set(covered TRUE)
      endif()
    endforeach()
    if(NOT covered)
      get_filename_component(parent ${root}/${dir} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${dir} ${root}/${dir} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# sniper_layer(TARGET DIRS dir... [FLAT] [EXCLUDE regex] [DEPS target...]
#              [PUBLIC_LIBS lib...] [PRIVATE_LIBS lib...] [PRIVATE_INCLUDES dir...])
# DIRS are the folders under src/ this target owns: their sources are compiled into it (with their
# subfolders unless FLAT, where the subfolders are layers of their own).
function(sniper_layer target)
  cmake_parse_arguments(L "FLAT" "EXCLUDE" "DIRS;DEPS;PUBLIC_LIBS;PRIVATE_LIBS;PRIVATE_INCLUDES" ${ARGN})
  set(sources "")
  foreach(dir ${L_DIRS})
    if(L_FLAT)
      file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    else()
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    endif()
    list(APPEND sources ${found})
  endforeach()
  if(L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  add_library(${target} STATIC ${sources})

  set(visible ${L_DIRS})
  foreach(dep ${L_DEPS})
    get_target_property(dep_visible ${dep} SNIPER_VISIBLE_DIRS)
    list(APPEND visible ${dep_visible})
    target_link_libraries(${target} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
  endforeach()
  list(REMOVE_DUPLICATES visible)
  set_target_properties(${target} PROPERTIES SNIPER_VISIBLE_DIRS "${visible}")

  sniper_make_include_tree(${SNIPER_INCLUDE_TREES}/${target} ${visible})
  target_include_directories(${target} PRIVATE ${SNIPER_INCLUDE_TREES}/${target} ${L_PRIVATE_INCLUDES})
  target_link_libraries(${target} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
endfunction()

# Gives an executable (a test program, a tool, the game) the include tree of the target it links.
function(sniper_link_whole executable top)
  get_target_property(visible ${top} SNIPER_VISIBLE_DIRS)
  sniper_make_include_tree(${SNIPER_INCLUDE_TREES}/${executable} ${visible})
  target_include_directories(${executable} PRIVATE ${SNIPER_INCLUDE_TREES}/${executable})
  target_link_libraries(${executable} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${top}>")
endfunction()
