# lumo_add_resources(TARGET <target> FUNCTION <CppFunctionName>
#                    RESOURCES <NAME> <file> [<NAME> <file> ...])
#
# Compiles each file into TARGET as a named, read-only blob. At build time a generated source
# holds every file's bytes as a static array and defines `void Lumo::<CppFunctionName>()`, which
# registers them with Lumo::RegisterResource under their names. The program calls that function
# itself, once, before it looks a resource up: registration that ran from a static initialiser
# would be dropped by the linker when it sits in a static library. Editing a file rebuilds the
# generated source. Relative file names are taken from the calling CMakeLists.txt's folder.
# Names are looked up without regard to case, so two names that differ only in case clash.

set(LUMO_EMBED_RESOURCE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResource.cmake)

function(lumo_add_resources)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "TARGET;FUNCTION" "RESOURCES")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "lumo_add_resources: unexpected arguments: ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_TARGET OR NOT TARGET ${ARG_TARGET})
    message(FATAL_ERROR "lumo_add_resources: TARGET '${ARG_TARGET}' is not a target")
  endif()
  if(NOT ARG_FUNCTION MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "lumo_add_resources: FUNCTION '${ARG_FUNCTION}' is not a C++ identifier")
  endif()
  list(LENGTH ARG_RESOURCES count)
  math(EXPR odd "${count} % 2")
  if(count EQUAL 0 OR odd)
    message(FATAL_ERROR "lumo_add_resources: RESOURCES takes pairs of a name and a file")
  endif()

  set(names)
  set(files)
  set(keys)
  math(EXPR last "${count} - 1")
  foreach(index RANGE 0 ${last} 2)
    math(EXPR file_index "${index} + 1")
    list(GET ARG_RESOURCES ${index} name)
    list(GET ARG_RESOURCES ${file_index} file)
    # Names go into a C++ string literal unescaped, so they keep to a safe alphabet.
    if(NOT name MATCHES "^[A-Za-z0-9_.-]+$")
      message(FATAL_ERROR
        "lumo_add_resources: resource name '${name}' may hold only letters, digits, '_', '.' and '-'")
    endif()
    string(TOUPPER "${name}" key)
    if(key IN_LIST keys)
      message(FATAL_ERROR "lumo_add_resources: resource name '${name}' is given twice")
    endif()
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    if(NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
      message(FATAL_ERROR "lumo_add_resources: resource file '${file}' of '${name}' not found")
    endif()
    list(APPEND keys "${key}")
    list(APPEND names "${name}")
    list(APPEND files "${file}")
  endforeach()

  # The list of resources goes to the generator through a file, so that file names with spaces
  # or semicolons reach it whole. It is rewritten only when it changes.
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/lumo_resources)
  set(listing ${dir}/${ARG_TARGET}_${ARG_FUNCTION}.cmake)
  set(output ${dir}/${ARG_TARGET}_${ARG_FUNCTION}.cpp)
  set(content "set(LUMO_RESOURCE_FUNCTION ${ARG_FUNCTION})\nset(LUMO_RESOURCE_NAMES)\nset(LUMO_RESOURCE_FILES)\n")
  foreach(name file IN ZIP_LISTS names files)
    string(APPEND content "list(APPEND LUMO_RESOURCE_NAMES [==[${name}]==])\n")
    string(APPEND content "list(APPEND LUMO_RESOURCE_FILES [==[${file}]==])\n")
  endforeach()
  set(previous "")
  if(EXISTS ${listing})
    file(READ ${listing} previous)
  endif()
  if(NOT previous STREQUAL content)
    file(WRITE ${listing} "${content}")
  endif()

  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DLUMO_RESOURCE_LIST=${listing} -DLUMO_RESOURCE_OUTPUT=${output}
            -P ${LUMO_EMBED_RESOURCE_SCRIPT}
    DEPENDS ${files} ${listing} ${LUMO_EMBED_RESOURCE_SCRIPT}
    COMMENT "Embedding resources of ${ARG_TARGET} (${ARG_FUNCTION})"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE ${output})
  target_link_libraries(${ARG_TARGET} PRIVATE Lumo::Framework)
endfunction()
