# quorlith_core_library(<target> SOURCES ... [DEPS ...]): a static library of the core,
# from the named files (relative to the current folder). The core builds on Qt Core
# alone: no Qt Gui, no widgets. Its sources are left out of the folder's area library,
# and every core library is linked whole into quorlith_core_check (core/), which proves
# that rule at every build.
function(quorlith_core_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC Qt6::Core ${ARG_DEPS})
  quorlith_register_core(${target} ${ARG_SOURCES})
endfunction()

# quorlith_register_core(<target> [sources...]): names a library of the core (made
# otherwise) and claims its sources from the area libraries.
function(quorlith_register_core target)
  set_property(GLOBAL APPEND PROPERTY QUORLITH_CORE_LIBRARIES ${target})
  set_property(GLOBAL APPEND PROPERTY QUORLITH_CORE_SOURCES ${ARGN})
endfunction()

# quorlith_area_library(<target> [DEPS ...]): one static library from the .cpp/.h files
# of the current folder that no core library claims (an interface library while the
# folder has no sources yet).
function(quorlith_area_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  get_property(core GLOBAL PROPERTY QUORLITH_CORE_SOURCES)
  if(core)
    list(REMOVE_ITEM all ${core})
  endif()
  set(sources ${all})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    add_library(${target} STATIC ${all})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
