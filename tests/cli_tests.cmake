# End-to-end checks of the game binary, run headless by CTest.

set(DOUSE_TEST_DATA ${CMAKE_BINARY_DIR}/test-data)

add_test(NAME cli.help COMMAND douse --help)
set_tests_properties(cli.help PROPERTIES PASS_REGULAR_EXPRESSION "--script FILE.*--bench NAME")

add_test(NAME cli.version COMMAND douse --version)
set_tests_properties(cli.version PROPERTIES PASS_REGULAR_EXPRESSION "^douse [0-9]+\\.[0-9]+\\.[0-9]+")

add_test(NAME cli.unknown_flag COMMAND douse --bogus)
set_tests_properties(cli.unknown_flag PROPERTIES PASS_REGULAR_EXPRESSION "unknown option \"--bogus\"")

add_test(NAME cli.headless_frames
         COMMAND douse --headless --frames 30 --data-dir ${DOUSE_TEST_DATA}/frames)

add_test(NAME cli.missing_scene
         COMMAND douse --headless --frames 1 --scene NoSuchScene --data-dir ${DOUSE_TEST_DATA}/missing)
set_tests_properties(cli.missing_scene PROPERTIES WILL_FAIL TRUE)

add_test(NAME cli.script_smoke
         COMMAND douse --headless --script ${CMAKE_SOURCE_DIR}/tests/scripts/engine_smoke.jsonl
                 --data-dir ${DOUSE_TEST_DATA}/smoke)

add_test(NAME cli.script_failure_exits_nonzero
         COMMAND douse --headless --script ${CMAKE_SOURCE_DIR}/tests/scripts/failing_assert.jsonl
                 --data-dir ${DOUSE_TEST_DATA}/failing)
set_tests_properties(cli.script_failure_exits_nonzero PROPERTIES WILL_FAIL TRUE)

add_test(NAME cli.sandbox_script
         COMMAND douse --headless --scene Sandbox --script ${CMAKE_SOURCE_DIR}/tests/scripts/sandbox.jsonl
                 --data-dir ${DOUSE_TEST_DATA}/sandbox)
