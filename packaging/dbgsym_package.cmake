# Run by cpack once it has written the packages (CPACK_POST_BUILD_SCRIPTS). The debug symbols
# package that CPack makes lists its files in md5sums by the paths of cpack's own staging
# directory, so that dpkg --verify has nothing to check them by; its .debug files are
# executable, and it has no copyright file. It is rebuilt here from its own files: the modes
# of data files, md5sums by installed path, and its documentation directory a link to that
# of the package it depends on, as in Debian's own debug symbols packages (which hold nothing
# but debug files). dpkg-deb clamps the times to SOURCE_DATE_EPOCH, as cpack does.

function(murvo_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "dbgsym package: '${command}' failed: ${errors}")
  endif()
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "/([^/_]+-dbgsym)_[^/]*\\.ddeb$")
    continue()
  endif()
  set(name ${CMAKE_MATCH_1})
  set(tree ${package}.tree)
  file(REMOVE_RECURSE ${tree})
  murvo_run(dpkg-deb --raw-extract ${package} ${tree})
  file(REMOVE ${tree}/DEBIAN/md5sums)

  file(MAKE_DIRECTORY ${tree}/usr/share/doc)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${tree} ${tree}/usr/*)
  file(GLOB_RECURSE directories LIST_DIRECTORIES true RELATIVE ${tree} ${tree}/usr/*)
  list(REMOVE_ITEM directories ${files})
  list(SORT files)
  # Installed-Size as dpkg-gencontrol counts it: KiB a file, rounded up, and one for each
  # directory or link (the root and the documentation's link are not in the lists).
  list(LENGTH directories size)
  math(EXPR size "${size} + 2")
  set(md5sums "")
  foreach(file IN LISTS files)
    file(CHMOD ${tree}/${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(MD5 ${tree}/${file} md5)
    string(APPEND md5sums "${md5}  ${file}\n")
    file(SIZE ${tree}/${file} bytes)
    math(EXPR size "${size} + (${bytes} + 1023) / 1024")
  endforeach()
  foreach(directory IN LISTS directories)
    file(CHMOD ${tree}/${directory} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
      GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endforeach()
  file(CREATE_LINK ${CPACK_PACKAGE_NAME} ${tree}/usr/share/doc/${name} SYMBOLIC)
  file(WRITE ${tree}/DEBIAN/md5sums "${md5sums}")
  file(READ ${tree}/DEBIAN/control control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+" "\nInstalled-Size: ${size}" control "${control}")
  file(WRITE ${tree}/DEBIAN/control "${control}")
  file(CHMOD ${tree}/DEBIAN/control ${tree}/DEBIAN/md5sums
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

  file(REMOVE ${package})
  murvo_run(dpkg-deb --root-owner-group --build ${tree} ${package})
  file(REMOVE_RECURSE ${tree})
endforeach()
