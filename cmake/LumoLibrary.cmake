# lumo_add_library(<target> <ExportName> SOURCES <file>... [HEADERS_UNDER <folder>])
#
# One library of the project, as users see it: the alias Lumo::<ExportName>, C++20 and the
# folder `include/` beside its sources as usage requirements, the headers found under
# include/<HEADERS_UNDER> (default: include/lumo, without subfolders) as its installed
# header set. BUILD_SHARED_LIBS chooses shared libraries, which carry the project's version
# and soname; static ones are built as position-independent code, so that they link into a
# shared library or a plugin.

include(GNUInstallDirs)

function(lumo_add_library target export_name)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "HEADERS_UNDER" "SOURCES")
  if(NOT ARG_HEADERS_UNDER)
    set(ARG_HEADERS_UNDER lumo)
  endif()
  add_library(${target} ${ARG_SOURCES})
  add_library(Lumo::${export_name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name}
                                             POSITION_INDEPENDENT_CODE ON)
  if(PROJECT_VERSION)
    set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION}
                                               SOVERSION ${PROJECT_VERSION_MAJOR})
  endif()
  target_compile_features(${target} PUBLIC cxx_std_20)
  file(GLOB headers CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/include/${ARG_HEADERS_UNDER}/*.h)
  target_sources(${target} PUBLIC FILE_SET HEADERS BASE_DIRS ${CMAKE_CURRENT_SOURCE_DIR}/include
                 FILES ${headers})
  set_property(GLOBAL APPEND PROPERTY LUMO_LIBRARIES ${target})
endfunction()
