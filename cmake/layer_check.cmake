# The layers, as tests: for every pair of folders, a file of the first that includes a header
# of the second must not compile unless the first folder's library links the second's (at
# any depth). Each folder's own header compiling with the same flags shows that the refusals
# come from the include roots, not from flags that find nothing.
#
# murvo_layer_check(<folder> <library> <header> ...): one triple a folder, lowest first.

# The libraries `target` links, at any depth, in `out`.
function(murvo_linked_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    if(links)
      list(APPEND queue ${links})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(murvo_layer_check)
  set(triples ${ARGN})
  set(folders "")
  while(triples)
    list(POP_FRONT triples folder library header)
    list(APPEND folders ${folder})
    set(library_of_${folder} ${library})
    set(header_of_${folder} ${header})
  endwhile()
  set(probes ${PROJECT_BINARY_DIR}/layer_probes)
  foreach(user ${folders})
    set(library ${library_of_${user}})
    get_target_property(type ${library} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      set(dirs "$<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>")
    else()
      set(dirs "$<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>")
    endif()
    murvo_linked_closure(${library} closure)
    string(REPLACE "/" "_" user_name ${user})
    foreach(used ${folders})
      string(REPLACE "/" "_" used_name ${used})
      set(probe ${probes}/${user_name}_includes_${used_name}.cpp)
      file(WRITE ${probe} "#include \"${header_of_${used}}\"\n")
      set(test layers_${user_name}_includes_${used_name})
      add_test(NAME ${test}
        COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only "-I$<JOIN:${dirs},;-I>" ${probe}
        COMMAND_EXPAND_LISTS)
      if(NOT library_of_${used} IN_LIST closure)
        # Compiling must fail, and for the one reason that the header is out of reach.
        string(REGEX REPLACE "([.+])" "\\\\\\1" header_pattern ${header_of_${used}})
        set_tests_properties(${test} PROPERTIES
          PASS_REGULAR_EXPRESSION "${header_pattern}: No such file or directory")
      endif()
    endforeach()
  endforeach()
endfunction()
