# Run by CPack on the staged files before it builds the package: strips the programs
# as Debian's dh_strip does, also removing the .comment and .note sections that a plain
# strip keeps.
file(GLOB programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*)
foreach(program IN LISTS programs)
  execute_process(
    COMMAND ${CPACK_VELMORA_STRIP} --remove-section=.comment --remove-section=.note
            --strip-unneeded ${program}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot strip ${program}")
  endif()
endforeach()
