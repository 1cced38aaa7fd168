# Runs PROGRAM DIRECTORY with its output discarded; fails with its status
# and its error output.
execute_process(COMMAND ${PROGRAM} ${DIRECTORY} OUTPUT_QUIET ERROR_VARIABLE errors
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${status}): ${errors}")
endif()
