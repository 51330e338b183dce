# cmake -DMANIFEST=FILE -P Uninstall.cmake removes what an installation wrote, as listed in the
# install manifest (under $ENV{DESTDIR} when set), then the project's own folders it leaves empty
# (lib/tamblet, include/kit, share/doc/tamblet and the like); shared folders such as bin or
# share/applications stay even when empty.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (run make install first)")
endif()
file(STRINGS "${MANIFEST}" files)
set(folders)
foreach(file IN LISTS files)
  set(path "$ENV{DESTDIR}${file}")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    file(REMOVE "${path}")
    message(STATUS "Removed ${path}")
  endif()
  get_filename_component(folder "${path}" DIRECTORY)
  list(APPEND folders "${folder}")
endforeach()
# Deepest first, so a folder's empty subfolders go before it.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  while(IS_DIRECTORY "${folder}"
      AND folder MATCHES "/tamblet(/|$)|/include/(kit|ylib)$|/cmake/(kit|ylib)$|/share/kit(/apps)?$")
    file(GLOB left "${folder}/*" "${folder}/.*")
    if(left)
      break()
    endif()
    file(REMOVE_RECURSE "${folder}")
    message(STATUS "Removed ${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
