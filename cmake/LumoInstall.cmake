# Install rules: the libraries and their public headers, the programs that were built, the
# CMake package LumoStatusBar (find_package(LumoStatusBar 2.0)), a pkg-config file
# lumo-statusbar.pc, and Debian packages made from them by `cpack -G DEB`.
#
# What is installed falls into these components, which are the Debian packages:
#   Runtime      the shared libraries                              liblumo-statusbar2
#   Development  headers, static libraries and the .so links, the
#                CMake package, lumo-statusbar.pc                  liblumo-statusbar-dev
#   Demo         lumodemo and its help file                        lumo-statusbar-demo
#   Tools        lumo-form                                         lumo-form
#   Python       the PyQt6 module lumo_statusbar (bindings/python) python3-lumo-statusbar

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(LUMO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/LumoStatusBar)
set(LUMO_DATA_DIR ${CMAKE_INSTALL_DATADIR}/lumo-statusbar)
get_property(lumo_libraries GLOBAL PROPERTY LUMO_LIBRARIES)

install(TARGETS ${lumo_libraries} EXPORT LumoStatusBarTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime
                NAMELINK_COMPONENT Development
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)
install(EXPORT LumoStatusBarTargets NAMESPACE Lumo:: DESTINATION ${LUMO_CMAKE_DIR}
        COMPONENT Development)

# The programs, each with its manual page. The demo's help file goes into the package's
# data folder, where the help viewer looks for it from the program's folder.
set(LUMO_MAN_DIR ${PROJECT_BINARY_DIR}/man)
function(lumo_install_manual page component)
  # The page carries the version; compressed as Debian's policy asks: at most, without
  # a name or a time inside.
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page} ${LUMO_MAN_DIR}/${page} @ONLY)
  add_custom_command(OUTPUT ${LUMO_MAN_DIR}/${page}.gz
                     COMMAND gzip -9nf ${LUMO_MAN_DIR}/${page} -k
                     DEPENDS ${LUMO_MAN_DIR}/${page} VERBATIM)
  add_custom_target(lumo_man_${component} ALL DEPENDS ${LUMO_MAN_DIR}/${page}.gz)
  install(FILES ${LUMO_MAN_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT ${component})
endfunction()
if(TARGET lumo-form)
  install(TARGETS lumo-form RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Tools)
  lumo_install_manual(lumo-form.1 Tools)
endif()
if(TARGET lumo_demo)
  install(TARGETS lumo_demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Demo)
  install(FILES ${PROJECT_SOURCE_DIR}/demo/STATUS.HLP DESTINATION ${LUMO_DATA_DIR}
          COMPONENT Demo)
  lumo_install_manual(lumodemo.1 Demo)
endif()

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/LumoStatusBarConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/LumoStatusBarConfig.cmake
                              INSTALL_DESTINATION ${LUMO_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/LumoStatusBarConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/LumoStatusBarConfig.cmake
              ${PROJECT_BINARY_DIR}/LumoStatusBarConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/LumoResources.cmake
              ${CMAKE_CURRENT_LIST_DIR}/EmbedResource.cmake
        DESTINATION ${LUMO_CMAKE_DIR} COMPONENT Development)

# pkg-config: the bar, the Qt widgetset and the class library. <lumo/qt/QtStatusBar.h>
# includes Qt's headers, so Qt 6 Widgets is always required; X11 is needed at link time
# only by static libraries.
if(BUILD_SHARED_LIBS)
  set(LUMO_PC_REQUIRES "Qt6Widgets")
  set(LUMO_PC_REQUIRES_PRIVATE "x11 xi")
else()
  set(LUMO_PC_REQUIRES "Qt6Widgets x11 xi")
  set(LUMO_PC_REQUIRES_PRIVATE "")
endif()
# The file finds its prefix from where it lies, so that it holds wherever the package is
# installed (cmake --install --prefix, the Debian packages, a folder they were unpacked in).
set(LUMO_PC_PREFIX "\${pcfiledir}")
string(REPLACE "/" ";" lumo_pc_parts "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
foreach(part ${lumo_pc_parts})
  string(APPEND LUMO_PC_PREFIX "/..")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/lumo-statusbar.pc.in
               ${PROJECT_BINARY_DIR}/lumo-statusbar.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/lumo-statusbar.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)

include(LumoDebian)
