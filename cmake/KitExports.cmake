# kit_export_public_api(target HEADERS header... [SYMBOLS name...]) lets the shared library
# target export only what its public headers declare: the classes and structs defined there (their
# members, vtables, type information and thunks), the functions declared at file scope, the
# variables declared extern, and operators on those types; SYMBOLS adds C symbols by name.
# Everything else the library's objects define (kit-internal classes, template instances) stays
# local to it. The version script is written at configure time.
function(kit_export_public_api target)
  cmake_parse_arguments(E "" "" "HEADERS;SYMBOLS" ${ARGN})
  set(types)
  set(functions)
  set(variables ${E_SYMBOLS})
  foreach(header IN LISTS E_HEADERS)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
    file(STRINGS ${header} lines)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^\\[\\[[a-z_]+\\]\\] " "" line "${line}")
      if(line MATCHES "^(class|struct) ([A-Za-z_][A-Za-z0-9_]*)[^;]*$")
        list(APPEND types ${CMAKE_MATCH_2})
      elseif(line MATCHES "^extern [^(]*[ *]([A-Za-z_][A-Za-z0-9_]*);")
        list(APPEND variables ${CMAKE_MATCH_1})
      elseif(NOT line MATCHES "^(inline|typedef)"
          AND line MATCHES "^[A-Za-z_][^(]*[ *&]([A-Za-z_][A-Za-z0-9_]*)\\(")
        # The match is read last: a later MATCHES would reset it.
        list(APPEND functions ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES types)
  list(REMOVE_DUPLICATES functions)
  list(REMOVE_DUPLICATES variables)
  set(patterns)
  foreach(type IN LISTS types)
    string(LENGTH ${type} length)
    set(name ${length}${type})
    list(APPEND patterns "_ZN${name}*" "_ZNK${name}*" "_ZTV${name}" "_ZTI${name}" "_ZTS${name}"
      "_ZTT${name}" "_ZThn*_N${name}*" "_ZThn*_NK${name}*" "_ZTv*_N${name}*" "_ZTv*_NK${name}*"
      "_Z[a-z][a-z]*${name}*")
  endforeach()
  foreach(function IN LISTS functions)
    string(LENGTH ${function} length)
    list(APPEND patterns "_Z${length}${function}*")
  endforeach()
  list(APPEND patterns ${variables})
  list(JOIN patterns ";\n    " body)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  file(CONFIGURE OUTPUT ${script} CONTENT "{\n  global:\n    ${body};\n  local:\n    *;\n};\n")
  target_link_options(${target} PRIVATE LINKER:--version-script=${script})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()

# kit_install_package(name export-set dependency...) installs a CMake package for find_package(name):
# the export set's targets under the namespace name::, the packages they need found first, and a
# version file (same major version is compatible). It also installs name.pc for pkg-config from
# the calling folder's name.pc.in, whose prefix is found from the file's own place, so an
# installed tree may be moved (or read under DESTDIR) as a whole.
function(kit_install_package name exportSet)
  set(packageDir ${CMAKE_INSTALL_LIBDIR}/cmake/${name})
  install(EXPORT ${exportSet} NAMESPACE ${name}:: DESTINATION ${packageDir} FILE ${name}Targets.cmake)
  set(dependencies "")
  foreach(dependency IN LISTS ARGN)
    string(APPEND dependencies "find_dependency(${dependency})\n")
  endforeach()
  set(config ${CMAKE_CURRENT_BINARY_DIR}/${name}Config.cmake)
  file(CONFIGURE OUTPUT ${config} CONTENT
    "include(CMakeFindDependencyMacro)\n${dependencies}include(\"\${CMAKE_CURRENT_LIST_DIR}/${name}Targets.cmake\")\n")
  include(CMakePackageConfigHelpers)
  write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/${name}ConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${config} ${CMAKE_CURRENT_BINARY_DIR}/${name}ConfigVersion.cmake
    DESTINATION ${packageDir})

  file(RELATIVE_PATH KIT_PC_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
  string(REGEX REPLACE "/$" "" KIT_PC_PREFIX "\${pcfiledir}/${KIT_PC_PREFIX}")
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${name}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${name}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
