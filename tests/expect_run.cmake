# Runs a program and checks how it ended and what it printed:
#   cmake -DCMD=<prog;args...> [-DUNSET=<VAR;...>] [-DFAILS=ON] [-DSTDERR=<exact text>]
#         [-DQUIET=ON] [-DLOG=<file> -DLOG_HAS=<regex>] -P expect_run.cmake
# FAILS: the exit code must be non-zero (else zero). STDERR: stderr must be exactly this
# line. QUIET: nothing at all on stdout or stderr. LOG_HAS: the file must match the regex.
foreach(var IN LISTS UNSET)
  unset(ENV{${var}})
endforeach()
execute_process(COMMAND ${CMD} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 60)
set(problems "")
if(FAILS AND rc EQUAL 0)
  string(APPEND problems "exited with 0, expected a failure\n")
elseif(NOT FAILS AND NOT rc EQUAL 0)
  string(APPEND problems "exited with ${rc}\n")
endif()
if(DEFINED STDERR AND NOT err STREQUAL "${STDERR}\n")
  string(APPEND problems "stderr is not just \"${STDERR}\"\n")
endif()
if(QUIET AND NOT (out STREQUAL "" AND err STREQUAL ""))
  string(APPEND problems "printed something at the default log level\n")
endif()
if(DEFINED LOG)
  file(READ "${LOG}" log)
  if(NOT log MATCHES "${LOG_HAS}")
    string(APPEND problems "${LOG} does not match \"${LOG_HAS}\"\n")
  endif()
endif()
if(problems)
  message(FATAL_ERROR "${CMD}\n${problems}--- stdout:\n${out}--- stderr:\n${err}")
endif()
