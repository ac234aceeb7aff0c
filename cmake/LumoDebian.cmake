# The Debian packages, made by `cpack -G DEB` in a shared build configured for /usr
# (-DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX=/usr; `make deb` does both): one per
# install component, as Debian splits a library.
#
#   liblumo-statusbar2     the shared libraries with their sonames (the 2 is the
#                          sonames' number, the project's major version)
#   liblumo-statusbar-dev  headers, .so links, the CMake package and lumo-statusbar.pc
#   lumo-statusbar-demo    lumodemo and its help file
#   lumo-form              the stored-form tool
#   liblumo-statusbar-qt6-designer  the Qt Designer plugin, when it is built
#   qml6-module-lumo-statusbar      the QML module Lumo.StatusBar, for Qt Quick programs
#   python3-lumo-statusbar  the PyQt6 module lumo_statusbar, when it is built
#
# Each holds the copyright file and the Debian changelog (cmake/debian/) in
# /usr/share/doc/<package>/. The programs and libraries are stripped; their debug
# information is left out.

set(lumo_deb_packages Runtime liblumo-statusbar${PROJECT_VERSION_MAJOR}
    Development liblumo-statusbar-dev)
if(TARGET lumo_demo)
  list(APPEND lumo_deb_packages Demo lumo-statusbar-demo)
endif()
if(TARGET lumo-form)
  list(APPEND lumo_deb_packages Tools lumo-form)
endif()
if(TARGET lumo-designer-plugin)
  list(APPEND lumo_deb_packages Designer liblumo-statusbar-qt6-designer)
endif()
if(TARGET lumo_quick)
  list(APPEND lumo_deb_packages Qml qml6-module-lumo-statusbar)
endif()
if(TARGET lumo_python)
  list(APPEND lumo_deb_packages Python python3-lumo-statusbar)
endif()

# The changelog, compressed as Debian's policy asks; a native package calls it
# changelog.gz.
set(lumo_deb_changelog ${PROJECT_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${lumo_deb_changelog}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/debian
                   COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/debian/changelog > ${lumo_deb_changelog}
                   DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog)
add_custom_target(lumo_deb_changelog ALL DEPENDS ${lumo_deb_changelog})

set(CPACK_COMPONENTS_ALL)
while(lumo_deb_packages)
  list(POP_FRONT lumo_deb_packages component package)
  list(APPEND CPACK_COMPONENTS_ALL ${component})
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${lumo_deb_changelog}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endwhile()

# Qt's widgets need -fPIC in the programs built with lumo-statusbar.pc; lintian takes the
# flag for a mistake, and is told why it is not one.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/liblumo-statusbar-dev.overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME liblumo-statusbar-dev
        COMPONENT Development)

set(CPACK_PACKAGE_NAME lumo-statusbar)
set(CPACK_PACKAGE_VENDOR "Lumo Status Bar developers")
set(CPACK_PACKAGE_CONTACT "Lumo Status Bar developers <lumo@example.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package's description begins with its own synopsis: CPack puts a summary of its
# own before it unless the summary is CPack's default one.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies on the system's libraries from the files themselves; on each other from
# the components' dependencies, at this very version.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# The project's own libraries, which the programs need, are found in the build.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS)
foreach(library ${lumo_libraries})
  get_target_property(folder ${library} BINARY_DIR)
  list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${folder})
endforeach()

set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# Only the libraries have sonames, so only their package gets a shlibs file. The loader's
# cache is rebuilt through the ldconfig trigger. CPack also writes a postinst and a postrm
# that call ldconfig, which lintian warns of (maintscript-calls-ldconfig): the calls are
# redundant beside the trigger and harmless, and an empty script of our own in their place
# is a warning too.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_MULTIARCH same)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "status bar with keyboard indicators and a clock for C++ programs
The Lumo Status Bar is a status bar for C++ programs with seven panels: a
status text, the Scroll Lock, Insert, Caps Lock and Num Lock indicators, the
date and the time, which keep themselves current. It stands on a small
component class library of its own, with stored forms, and draws through a
Qt 6 widgetset, or a headless one in tests.
.
This package holds the shared libraries that programs using the bar run with.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_MULTIARCH same)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS Runtime)
# The CMake package finds Qt 6 Widgets and X11, and <lumo/qt/QtStatusBar.h> includes Qt's
# headers.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev, libx11-dev, libxi-dev")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "status bar with keyboard indicators and a clock - development files
The Lumo Status Bar is a status bar for C++ programs with live keyboard
indicators and a clock, on a small component class library of its own.
.
This package holds the C++20 headers under lumo/, the links to the shared
libraries, the CMake package LumoStatusBar (targets Lumo::Framework,
Lumo::Headless, Lumo::StatusBar and Lumo::Qt) and the pkg-config file
lumo-statusbar.pc.")

set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION x11)
set(CPACK_COMPONENT_DEMO_DEPENDS Runtime)
set(CPACK_COMPONENT_DEMO_DESCRIPTION
    "demonstration program of the Lumo Status Bar
The Lumo Status Bar is a status bar for C++ programs with live keyboard
indicators and a clock, on a small component class library of its own.
.
This package holds lumodemo, a window with the bar along its bottom and
commands that recolour its panels, change their fonts, texts, date and time
patterns, alignment and widths, with its help file.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_COMPONENT_TOOLS_DEPENDS Runtime)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
    "checker and viewer of the Lumo Status Bar's stored forms
The Lumo Status Bar is a status bar for C++ programs with live keyboard
indicators and a clock, on a small component class library of its own, which
stores forms as text.
.
This package holds lumo-form, which checks stored forms, reporting each error
with its file, line and column, writes them in canonical form, and lists or
renders into a PNG file the components of a loaded form.")

# Named, placed and described as Debian's own Designer plugins are.
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_MULTIARCH same)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_ENHANCES designer-qt6)
set(CPACK_COMPONENT_DESIGNER_DEPENDS Runtime)
set(CPACK_COMPONENT_DESIGNER_DESCRIPTION
    "Qt 6 Designer plugin for the Lumo Status Bar
The Lumo Status Bar is a status bar for C++ programs with live keyboard
indicators and a clock, on a small component class library of its own.
.
This package holds the plugin that shows Lumo::QtStatusBar in Qt Designer's
widget box under its own group, with its date and time patterns, its
indicators and their texts as properties, so that a form's .ui file can hold
the bar.")

# Named, placed and described as Debian's own QML modules are.
set(CPACK_DEBIAN_QML_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_QML_PACKAGE_MULTIARCH same)
set(CPACK_COMPONENT_QML_DEPENDS Runtime)
set(CPACK_DEBIAN_QML_PACKAGE_DEPENDS "qml6-module-qtquick")
# The panels' tool tips are Qt Quick Controls' ToolTip; without it the bar shows none.
set(CPACK_DEBIAN_QML_PACKAGE_RECOMMENDS "qml6-module-qtquick-controls")
set(CPACK_COMPONENT_QML_DESCRIPTION
    "Qt 6 QML module for the Lumo Status Bar
The Lumo Status Bar is a status bar with live keyboard indicators and a clock,
on a small component class library of its own.
.
This package holds the QML module Lumo.StatusBar with the type LumoStatusBar,
the bar as an item for a Qt Quick window's footer, for Qt Quick programs that
link no Qt Widgets.")

# Named and placed as Debian's Python 3 modules are: one module for every Python 3 (the
# stable ABI, lumo_statusbar.abi3.so) in /usr/lib/python3/dist-packages, on the system's
# PyQt6 and its sip module of the ABI it was built for.
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_COMPONENT_PYTHON_DEPENDS Runtime)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "python3 (>= 3.7~), python3-pyqt6 (>= 6.4), python3-pyqt6.sip (>= 13.4), python3-pyqt6.sip (<< 14)")
set(CPACK_COMPONENT_PYTHON_DESCRIPTION
    "Lumo Status Bar for PyQt6 programs
The Lumo Status Bar is a status bar with live keyboard indicators and a clock,
on a small component class library of its own.
.
This package holds the Python 3 module lumo_statusbar and its type stubs: its
QtStatusBar is a QStatusBar for PyQt6 programs, with seven panels (the status
text, the Scroll Lock, Insert, Caps Lock and Num Lock indicators, the date and
the time), each set in Qt's types, and signals for clicks on the panels and
changes of the lock keys.")

# The packages that install into the multiarch folder (the libraries, their development
# files and the Designer plugin) say so, Multi-Arch: same; CPack of CMake 3.25 leaves the
# field out, and debian/multiarch.cmake adds it to the packages it made.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/multiarch.cmake)

# Debian's packages come from a shared build for /usr: anything else stops cpack at once.
if(NOT BUILD_SHARED_LIBS OR NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(lumo_deb_refusal ${PROJECT_BINARY_DIR}/debian/refuse.cmake)
  file(WRITE ${lumo_deb_refusal} "message(FATAL_ERROR \"The Debian packages are made from a \
shared build for /usr: configure with -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX=/usr \
(make deb does)\")\n")
  set(CPACK_PRE_BUILD_SCRIPTS ${lumo_deb_refusal})
endif()
include(CPack)
