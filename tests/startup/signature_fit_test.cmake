# Compiles signature_fit_cases.cpp once per case: case 0 (rows that fit) must compile, each other case must
# fail with its own message. Run with -DCXX=... -DSOURCE_DIR=... -DCASES_FILE=...
cmake_minimum_required(VERSION 3.20)
set(expected
  "fits"
  "result tag differs"
  "result tag differs"
  "parameter tags differ"
  "parameter count differs"
  "parameter count differs"
  "does not follow the notation"
  "parameter tags differ"
  "name differs")
list(LENGTH expected count)
math(EXPR last "${count} - 1")
foreach(case RANGE ${last})
  list(GET expected ${case} message)
  execute_process(
    COMMAND ${CXX} -std=c++17 -m32 -fsyntax-only -I${SOURCE_DIR} -DFIT_CASE=${case} ${CASES_FILE}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(case EQUAL 0)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "rows that fit their functions did not compile:\n${output}")
    endif()
  elseif(status EQUAL 0)
    message(FATAL_ERROR "case ${case} compiled; expected \"${message}\"")
  elseif(NOT output MATCHES "static assertion failed: command signature[^\n]*${message}")
    message(FATAL_ERROR "case ${case} failed otherwise than with \"${message}\":\n${output}")
  endif()
endforeach()
