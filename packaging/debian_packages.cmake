# Run by cpack once it has written the packages (CPACK_POST_BUILD_SCRIPTS), to mend what
# CPack leaves that Debian's own tools would not:
# - the debug symbols package lists its files in md5sums by the paths of cpack's own staging
#   directory, so that dpkg --verify has nothing to check them by; its .debug files are
#   executable, and it has no copyright file. Its documentation directory becomes a link to
#   that of the package it depends on, as in Debian's own debug symbols packages (which hold
#   nothing but debug files);
# - CPack's strip keeps the compiler's identification (.comment) in the binaries, which
#   dh_strip drops.
# Each package is then rebuilt with dpkg-deb from its files, md5sums by installed path.
# dpkg-deb clamps the times to SOURCE_DATE_EPOCH, as cpack does.
cmake_policy(SET CMP0009 NEW)

function(murvo_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "packages: '${command}' failed: ${errors}")
  endif()
endfunction()

# murvo_repack(<package> <tree>): <package> once more from the files of <tree>, its md5sums
# and Installed-Size (as dpkg-gencontrol counts it: KiB a file, rounded up, one for each
# directory or link) computed from them.
function(murvo_repack package tree)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${tree} ${tree}/usr/*)
  list(SORT entries)
  set(size 1)
  set(md5sums "")
  foreach(entry IN LISTS entries)
    if(IS_SYMLINK ${tree}/${entry} OR IS_DIRECTORY ${tree}/${entry})
      math(EXPR size "${size} + 1")
    else()
      file(MD5 ${tree}/${entry} md5)
      string(APPEND md5sums "${md5}  ${entry}\n")
      file(SIZE ${tree}/${entry} bytes)
      math(EXPR size "${size} + (${bytes} + 1023) / 1024")
    endif()
  endforeach()
  file(WRITE ${tree}/DEBIAN/md5sums "${md5sums}")
  file(READ ${tree}/DEBIAN/control control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+" "\nInstalled-Size: ${size}" control "${control}")
  file(WRITE ${tree}/DEBIAN/control "${control}")
  file(CHMOD ${tree}/DEBIAN/control ${tree}/DEBIAN/md5sums
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(REMOVE ${package})
  murvo_run(dpkg-deb --root-owner-group --build ${tree} ${package})
  file(REMOVE_RECURSE ${tree})
endfunction()

find_program(MURVO_OBJCOPY objcopy REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(tree ${package}.tree)
  file(REMOVE_RECURSE ${tree})
  murvo_run(dpkg-deb --raw-extract ${package} ${tree})
  if(package MATCHES "/([^/_]+-dbgsym)_[^/]*\\.ddeb$")
    set(name ${CMAKE_MATCH_1})
    file(GLOB_RECURSE files LIST_DIRECTORIES false ${tree}/usr/*)
    file(GLOB_RECURSE directories LIST_DIRECTORIES true ${tree}/usr/*)
    list(REMOVE_ITEM directories ${files})
    file(CHMOD ${files} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(CHMOD ${directories} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
      GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    file(MAKE_DIRECTORY ${tree}/usr/share/doc)
    file(CREATE_LINK ${CPACK_PACKAGE_NAME} ${tree}/usr/share/doc/${name} SYMBOLIC)
  else()
    file(GLOB programs ${tree}/usr/bin/*)
    foreach(program IN LISTS programs)
      murvo_run(${MURVO_OBJCOPY} --remove-section=.comment ${program})
    endforeach()
  endif()
  murvo_repack(${package} ${tree})
endforeach()
