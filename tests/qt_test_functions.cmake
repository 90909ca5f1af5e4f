# Writes OUTPUT, which CTest includes: one test NAME.function per test
# function of the Qt test program PROGRAM, with LABELS and ENVIRONMENT.
#   cmake -DPROGRAM=... -DNAME=... -DLABELS=... -DENVIRONMENT=... -DOUTPUT=... -P qt_test_functions.cmake
set(listing_environment QT_QPA_PLATFORM=offscreen)
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${listing_environment} ${PROGRAM} -functions
                OUTPUT_VARIABLE functions RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} -functions: ${status}")
endif()
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" functions "${functions}")
if(NOT functions)
  message(FATAL_ERROR "${PROGRAM} -functions lists no test function")
endif()
set(tests "")
foreach(function ${functions})
  string(REPLACE "()" "" function ${function})
  string(APPEND tests
    "add_test([=[${NAME}.${function}]=] [=[${PROGRAM}]=] [=[${function}]=])\n"
    "set_tests_properties([=[${NAME}.${function}]=] PROPERTIES LABELS [=[${LABELS}]=]"
    " ENVIRONMENT [=[${ENVIRONMENT}]=])\n")
endforeach()
file(WRITE ${OUTPUT} "${tests}")
