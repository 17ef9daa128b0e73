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

# The free-coin shop with house videos, from a fresh progress store each run.
add_test(NAME cli.shop_data_reset COMMAND ${CMAKE_COMMAND} -E rm -rf ${DOUSE_TEST_DATA}/shop ${DOUSE_TEST_DATA}/shop-no-video)
set_tests_properties(cli.shop_data_reset PROPERTIES FIXTURES_SETUP shop_data)
add_test(NAME cli.shop_video_script
         COMMAND douse --headless --scene DialogsDemo --script ${CMAKE_SOURCE_DIR}/tests/scripts/shop_video.jsonl
                 --data-dir ${DOUSE_TEST_DATA}/shop)
add_test(NAME cli.shop_no_video_script
         COMMAND douse --headless --scene DialogsDemo --no-ad-video
                 --script ${CMAKE_SOURCE_DIR}/tests/scripts/shop_no_video.jsonl --data-dir ${DOUSE_TEST_DATA}/shop-no-video)
set_tests_properties(cli.shop_video_script cli.shop_no_video_script PROPERTIES FIXTURES_REQUIRED shop_data)

# The start-up flow and the menus: a new player from the consent screen through the loader,
# home, the section map, a level grid, a level won and the next, and back through the menus;
# then a later start of the same player. Screenshots of each screen land in menus-walk/.
set(DOUSE_MENUS_WALK ${DOUSE_TEST_DATA}/menus-walk)
file(MAKE_DIRECTORY ${DOUSE_MENUS_WALK})
add_test(NAME cli.menus_walk_reset COMMAND ${CMAKE_COMMAND} -E rm -rf ${DOUSE_MENUS_WALK}/data)
set_tests_properties(cli.menus_walk_reset PROPERTIES FIXTURES_SETUP menus_fresh_install)
add_test(NAME cli.menus_new_player_walk
         COMMAND douse --headless --offline --script ${CMAKE_SOURCE_DIR}/tests/scripts/new_player_walk.jsonl
                 --data-dir ${DOUSE_MENUS_WALK}/data
         WORKING_DIRECTORY ${DOUSE_MENUS_WALK})
set_tests_properties(cli.menus_new_player_walk PROPERTIES FIXTURES_REQUIRED menus_fresh_install
                                                          FIXTURES_SETUP menus_player)
add_test(NAME cli.menus_returning_player
         COMMAND douse --headless --offline --script ${CMAKE_SOURCE_DIR}/tests/scripts/returning_player.jsonl
                 --data-dir ${DOUSE_MENUS_WALK}/data
         WORKING_DIRECTORY ${DOUSE_MENUS_WALK})
set_tests_properties(cli.menus_returning_player PROPERTIES FIXTURES_REQUIRED menus_player)
add_test(NAME cli.menus_first_section_reset COMMAND ${CMAKE_COMMAND} -E rm -rf ${DOUSE_MENUS_WALK}/cleared)
set_tests_properties(cli.menus_first_section_reset PROPERTIES FIXTURES_SETUP menus_cleared_fresh)
add_test(NAME cli.menus_first_section_cleared
         COMMAND douse --headless --scene fall_1 --script ${CMAKE_SOURCE_DIR}/tests/scripts/first_section_cleared.jsonl
                 --data-dir ${DOUSE_MENUS_WALK}/cleared
         WORKING_DIRECTORY ${DOUSE_MENUS_WALK})
set_tests_properties(cli.menus_first_section_cleared PROPERTIES FIXTURES_REQUIRED menus_cleared_fresh)
