# Runs `PROGRAM SUBCOMMAND FILE [TARGET]` and checks the exit code (EXPECT_RC) and, when given,
# that stdout equals the file EXPECT_STDOUT_FILE, that it contains EXPECT_STDOUT, and that stderr
# contains EXPECT_STDERR.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${PROGRAM} ${SUBCOMMAND} ${FILE} ${TARGET}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL EXPECT_RC)
  message(FATAL_ERROR "exit code ${rc}, expected ${EXPECT_RC}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(DEFINED EXPECT_STDOUT_FILE)
  file(READ ${EXPECT_STDOUT_FILE} expected)
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "stdout:\n${out}\nexpected:\n${expected}")
  endif()
endif()
# Fails unless the output `name` (its text in `text`) contains `expected`, when that is given.
function(expect_contains name text expected)
  if(DEFINED ${expected})
    string(FIND "${text}" "${${expected}}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name} lacks \"${${expected}}\":\n${text}")
    endif()
  endif()
endfunction()
expect_contains(stdout "${out}" EXPECT_STDOUT)
expect_contains(stderr "${err}" EXPECT_STDERR)
