# End-to-end checks of the game binary, run headless by CTest.

set(DOUSE_TEST_DATA ${CMAKE_BINARY_DIR}/test-data)

# A scripted run from a fresh progress store: its folder (data and screenshots) is
# test-data/<name>/, emptied before each run.
#   douse_script_test(cli.name SCRIPT file.jsonl ARGS --scene X ...)
function(douse_script_test name)
  cmake_parse_arguments(T "" "SCRIPT" "ARGS" ${ARGN})
  set(dir ${DOUSE_TEST_DATA}/${name})
  add_test(NAME ${name}.fresh COMMAND ${CMAKE_COMMAND} -DDIR=${dir} -P ${CMAKE_SOURCE_DIR}/tests/reset_dir.cmake)
  set_tests_properties(${name}.fresh PROPERTIES FIXTURES_SETUP ${name}.fresh)
  add_test(NAME ${name}
           COMMAND douse --headless ${T_ARGS} --script ${CMAKE_SOURCE_DIR}/tests/scripts/${T_SCRIPT} --data-dir ${dir}/data
           WORKING_DIRECTORY ${dir})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${name}.fresh)
endfunction()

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

douse_script_test(cli.script_smoke SCRIPT engine_smoke.jsonl)

add_test(NAME cli.script_failure_exits_nonzero
         COMMAND douse --headless --script ${CMAKE_SOURCE_DIR}/tests/scripts/failing_assert.jsonl
                 --data-dir ${DOUSE_TEST_DATA}/failing)
set_tests_properties(cli.script_failure_exits_nonzero PROPERTIES WILL_FAIL TRUE)

douse_script_test(cli.sandbox_script SCRIPT sandbox.jsonl ARGS --scene Sandbox)

# The free-coin shop with house videos, and the "Can't load Ad" path.
douse_script_test(cli.shop_video_script SCRIPT shop_video.jsonl ARGS --scene DialogsDemo)
douse_script_test(cli.shop_no_video_script SCRIPT shop_no_video.jsonl ARGS --scene DialogsDemo --no-ad-video)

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

douse_script_test(cli.settings_dialog_script SCRIPT settings_dialog.jsonl ARGS --scene DialogsDemo)
# Every dialog kind over the dialogs demo, in English and Hindi: the kind on top and its texts
# are asserted at each screenshot (dialog_<kind>[_hi].png).
douse_script_test(cli.dialogs_tour SCRIPT dialogs_tour.jsonl ARGS --scene DialogsDemo)

# The level verifier: every level of the catalogue played headless and judged, one test per
# section of the catalogue so that they run side by side (placeholder levels are reported as
# skipped); the developer level, which must pass; and a name that is no scene, which must fail.
set(DOUSE_CATALOGUE ${CMAKE_SOURCE_DIR}/assets/LevelConfig/sectionConfig.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DOUSE_CATALOGUE})
file(STRINGS ${DOUSE_CATALOGUE} DOUSE_SECTIONS REGEX "\"name\": *\"[^\"]+\"")
foreach(line IN LISTS DOUSE_SECTIONS)
  string(REGEX MATCH "\"name\": *\"([^\"]+)\"" _ "${line}")
  add_test(NAME cli.verify_levels.${CMAKE_MATCH_1} COMMAND douse --verify-levels ${CMAKE_MATCH_1})
endforeach()
add_test(NAME cli.verify_dev_level COMMAND douse --verify-levels dev_man)
add_test(NAME cli.verify_seed_and_runs COMMAND douse --verify-levels dev_man --seed 7 --runs 2)
set_tests_properties(cli.verify_seed_and_runs PROPERTIES PASS_REGULAR_EXPRESSION
  "random=[0-9]+/2 .*verified 1 levels: 1 solved, 1 lost when idle, 1 within the random-tap limit, 0 failed")
add_test(NAME cli.verify_runs_needs_a_number COMMAND douse --verify-levels --runs many)
set_tests_properties(cli.verify_runs_needs_a_number PROPERTIES WILL_FAIL TRUE)
add_test(NAME cli.verify_missing_level COMMAND douse --verify-levels NoSuchLevel)
set_tests_properties(cli.verify_missing_level PROPERTIES WILL_FAIL TRUE)

# A new player's first level through the menus, solved as its guide hand shows; the stored
# result is asserted and screenshots of the start and the win land in test-data/cli.first_level/.
douse_script_test(cli.first_level SCRIPT first_level.jsonl ARGS --offline)

# The meta game end to end, each from a fresh store: the star bands of level 1 and the
# star-collection offer (declined, and taken by video), two spins of the lucky wheel, the
# daily reward (plain and tripled), and a coin skin bought with shop coins and worn in a level.
douse_script_test(cli.stars_123 SCRIPT stars_123.jsonl ARGS --offline --scene fall_1)
douse_script_test(cli.collect_stars_video SCRIPT collect_stars_video.jsonl ARGS --offline --scene fall_1)
douse_script_test(cli.lottery_twice SCRIPT lottery_twice.jsonl ARGS --offline --scene fall_1)
douse_script_test(cli.daily_reward SCRIPT daily_reward.jsonl ARGS --offline)
douse_script_test(cli.daily_reward_x3 SCRIPT daily_reward_x3.jsonl ARGS --offline)
douse_script_test(cli.buy_skin SCRIPT buy_skin.jsonl ARGS --offline)
# A hint as a player asks for it: the HUD's hint button, the hint offer and its button, the
# replay followed to a win (screenshots hint_button, hint_offer, hint_step1, hint_step2).
douse_script_test(cli.hint_from_hud SCRIPT hint_from_hud.jsonl ARGS --offline --scene fall_1)

# Without a display the game says so in one line and exits at once (before, SDL settled on
# an invisible driver and the game ran on unseen); --headless needs no display.
add_test(NAME cli.no_display_says_so
         COMMAND ${CMAKE_COMMAND} "-DCMD=$<TARGET_FILE:douse>;--data-dir;${DOUSE_TEST_DATA}/no-display"
                 "-DUNSET=DISPLAY;WAYLAND_DISPLAY;SDL_VIDEODRIVER" -DFAILS=ON
                 "-DSTDERR=[error] no display: set DISPLAY, or use --headless"
                 -P ${CMAKE_SOURCE_DIR}/tests/expect_run.cmake)
set_tests_properties(cli.no_display_says_so PROPERTIES TIMEOUT 20)
add_test(NAME cli.no_display_headless_runs
         COMMAND ${CMAKE_COMMAND}
                 "-DCMD=$<TARGET_FILE:douse>;--headless;--frames;5;--data-dir;${DOUSE_TEST_DATA}/no-display-headless"
                 "-DUNSET=DISPLAY;WAYLAND_DISPLAY;SDL_VIDEODRIVER" -DQUIET=ON
                 -P ${CMAKE_SOURCE_DIR}/tests/expect_run.cmake)

# A normal level run leaves the terminal empty at the default level, while the log file
# still gets the info lines (the water's own console lines among them).
add_test(NAME cli.quiet_level_run
         COMMAND ${CMAKE_COMMAND}
                 "-DCMD=$<TARGET_FILE:douse>;--headless;--offline;--scene;fall_1;--frames;120;--data-dir;${DOUSE_TEST_DATA}/quiet"
                 -DQUIET=ON -DLOG=${DOUSE_TEST_DATA}/quiet/douse.log "-DLOG_HAS=\\[info\\] Douse .*\\[info\\] start called"
                 -P ${CMAKE_SOURCE_DIR}/tests/expect_run.cmake)

# Every localized text fits the box that shows it, in every language.
add_test(NAME cli.check_texts COMMAND douse --check-texts)
set_tests_properties(cli.check_texts PROPERTIES PASS_REGULAR_EXPRESSION "checked [1-9][0-9]* texts in 11 languages: 0 problems")
