# Gives the Debian packages that CPack made their Multi-Arch field, run by cpack after it
# made them (CPACK_POST_BUILD_SCRIPTS). CPack of CMake 3.25, Debian 12's, writes no such
# field: each package whose CPACK_DEBIAN_<COMPONENT>_PACKAGE_MULTIARCH is set is unpacked
# with dpkg-deb, given the field after its Architecture and packed again, its files
# unchanged. A package whose control file has the field already is left as it is.

foreach(component ${CPACK_COMPONENTS_ALL})
  string(TOUPPER ${component} upper)
  set(value "${CPACK_DEBIAN_${upper}_PACKAGE_MULTIARCH}")
  if(value STREQUAL "")
    continue()
  endif()
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  set(deb)
  foreach(file ${CPACK_PACKAGE_FILES})
    get_filename_component(name ${file} NAME)
    if(name MATCHES "^${package}_.*\\.deb$")
      set(deb ${file})
    endif()
  endforeach()
  if(NOT deb)
    message(FATAL_ERROR "multiarch.cmake: cpack made no package ${package}")
  endif()

  get_filename_component(folder ${deb} DIRECTORY)
  set(tree ${folder}/multiarch-${package})
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb -R ${deb} ${tree} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "multiarch.cmake: dpkg-deb cannot unpack ${deb}")
  endif()
  file(READ ${tree}/DEBIAN/control control)
  if(NOT control MATCHES "(^|\n)Multi-Arch:")
    string(REGEX REPLACE "(^|\n)(Architecture: [^\n]*\n)" "\\1\\2Multi-Arch: ${value}\n" control
                         "${control}")
    file(WRITE ${tree}/DEBIAN/control "${control}")
    # The files belong to root, as CPack packed them, whoever unpacked them here, and are
    # compressed as CPack compresses them.
    set(compression ${CPACK_DEBIAN_COMPRESSION_TYPE})
    if(NOT compression)
      set(compression gzip)
    endif()
    execute_process(COMMAND dpkg-deb --root-owner-group -Z${compression} -b ${tree} ${deb}
                    OUTPUT_QUIET RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "multiarch.cmake: dpkg-deb cannot pack ${deb} again")
    endif()
  endif()
  file(REMOVE_RECURSE ${tree})
endforeach()
