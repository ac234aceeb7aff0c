# Install rules: the libraries and their public headers, the programs that were built, the
# CMake package LumoStatusBar (find_package(LumoStatusBar 1.2)), a pkg-config file
# lumo-statusbar.pc, and a Debian package made from all of it by `cpack -G DEB`.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(LUMO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/LumoStatusBar)
get_property(lumo_libraries GLOBAL PROPERTY LUMO_LIBRARIES)

install(TARGETS ${lumo_libraries} EXPORT LumoStatusBarTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime
                NAMELINK_COMPONENT Development
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)
install(EXPORT LumoStatusBarTargets NAMESPACE Lumo:: DESTINATION ${LUMO_CMAKE_DIR}
        COMPONENT Development)

# The programs. The demo's help file goes beside it, where the program looks for it.
if(TARGET lumo-form)
  install(TARGETS lumo-form RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
endif()
if(TARGET lumo_demo)
  install(TARGETS lumo_demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
  install(FILES ${PROJECT_SOURCE_DIR}/demo/STATUS.HLP DESTINATION ${CMAKE_INSTALL_BINDIR}
          COMPONENT Runtime)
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

# pkg-config: the bar, the Qt widgetset and the class library. Qt and X11 are needed at
# link time only by static libraries.
if(BUILD_SHARED_LIBS)
  set(LUMO_PC_REQUIRES "")
  set(LUMO_PC_REQUIRES_PRIVATE "Qt6Widgets x11 xi")
else()
  set(LUMO_PC_REQUIRES "Qt6Widgets x11 xi")
  set(LUMO_PC_REQUIRES_PRIVATE "")
endif()
# The file finds its prefix from where it lies, so that it holds wherever the package is
# installed (cmake --install --prefix, the Debian package).
set(LUMO_PC_PREFIX "\${pcfiledir}")
string(REPLACE "/" ";" lumo_pc_parts "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
foreach(part ${lumo_pc_parts})
  string(APPEND LUMO_PC_PREFIX "/..")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/lumo-statusbar.pc.in
               ${PROJECT_BINARY_DIR}/lumo-statusbar.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/lumo-statusbar.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)

# `cpack -G DEB` in the build folder makes lumo-statusbar_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME lumo-statusbar)
set(CPACK_PACKAGE_VENDOR "Lumo Status Bar developers")
set(CPACK_PACKAGE_CONTACT "Lumo Status Bar developers <lumo@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
# Dependencies of the programs and shared libraries, from the libraries they link; the
# headers and static libraries need Qt's and X11's development packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-base-dev, libx11-dev, libxi-dev")
include(CPack)
