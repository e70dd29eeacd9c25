# Runs the program on the example configuration as `make run` does, but in a
# directory of its own inside the build tree, so the map checks read exactly
# what a user gets. Arguments: TARNWICK, SOURCE_DIR, RUN_DIR.
file(REMOVE_RECURSE ${RUN_DIR})
file(MAKE_DIRECTORY ${RUN_DIR})
file(CREATE_LINK ${SOURCE_DIR}/data ${RUN_DIR}/data SYMBOLIC)
execute_process(COMMAND ${TARNWICK} ${SOURCE_DIR}/examples/tarnwick.cfg
                WORKING_DIRECTORY ${RUN_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tarnwick ended with ${status}:\n${output}\n${errors}")
endif()
if(NOT output MATCHES "\n\nDone\\.\r?\n$")
  message(FATAL_ERROR "the run does not end in \"Done.\":\n${output}")
endif()
foreach(file compile.bat maze.vmf life.vmf reference.vmf)
  if(NOT EXISTS ${RUN_DIR}/out/maps/${file})
    message(FATAL_ERROR "the run wrote no out/maps/${file}")
  endif()
endforeach()
