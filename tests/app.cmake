patrol_test_binary(patrol-tests-app
  SOURCES
    app/ConsoleTest.cpp
    app/ReplayTest.cpp
    app/SoakTest.cpp
    platform/SettingsFaultTest.cpp
  LIBS patrol_app)

# The windowed build, drawn offscreen: it starts, draws the first screen and quits.
add_test(NAME DesktopSmoke COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/desktop-smoke.sh $<TARGET_FILE:patrol-haul>)
# The GL driver is loaded and unloaded at run time and keeps a few bytes the leak checker
# reports under the sanitizer presets; they are the driver's, not the game's.
set_tests_properties(DesktopSmoke PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180
                     ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

# The proof that the game is winnable: the autopilot plays every mission through the on-screen
# controls, twice with one seed; the journey from a fresh install through the menus as well.
foreach(what all journey)
  add_test(NAME Autopilot.${what}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/autopilot.sh $<TARGET_FILE:patrol-haul> ${what})
  set_tests_properties(Autopilot.${what} PROPERTIES TIMEOUT 900)
endforeach()

# The desktop front-end's own pieces that need no window (the sound mixer, the pointer, the
# model kit, the fitting of texts).
patrol_test_binary(patrol-tests-desktop
  SOURCES
    app/AdOverlayTest.cpp
    app/AudioMixerTest.cpp
    app/EngineSoundTest.cpp
    app/FocusNavTest.cpp
    app/KeyBindingsTest.cpp
    app/ModelsTest.cpp
    app/RainPassTest.cpp
    app/TextFitTest.cpp
    app/UiHoverTest.cpp
  LIBS patrol_desktop SDL2::SDL2 SDL2_ttf::SDL2_ttf)

# Every screen of the desktop game under a virtual display, played by a script and checked.
add_executable(screen-check app/ScreenCheck.cpp)
target_link_libraries(screen-check PRIVATE stb patrol_warnings)
add_test(NAME DesktopScreens
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/desktop-screens.sh $<TARGET_FILE:patrol-haul>
                 $<TARGET_FILE:screen-check>)
set_tests_properties(DesktopScreens PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180
                     ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

# A recorded run of each kind of mission, replayed: a change to the physics or the rules shows as
# a changed line. `make replays` records them again after a deliberate change.
foreach(kind park truck-run flight animal)
  add_test(NAME Replay.${kind}
           COMMAND $<TARGET_FILE:patrol-haul> --headless --replay ${CMAKE_CURRENT_SOURCE_DIR}/replays/${kind}.replay)
  set_tests_properties(Replay.${kind} PROPERTIES TIMEOUT 120)
endforeach()
add_test(NAME ReplayFiles COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/replay-files.sh
         $<TARGET_FILE:patrol-haul> ${CMAKE_CURRENT_SOURCE_DIR}/replays)
set_tests_properties(ReplayFiles PROPERTIES TIMEOUT 300)

add_test(NAME CommandLine COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/command-line.sh
         $<TARGET_FILE:patrol-haul> ${PROJECT_VERSION})
set_tests_properties(CommandLine PROPERTIES TIMEOUT 120)

# A reward-scene turn cut short by kill -9 mid-spin is paid on the next start, once.
add_test(NAME KilledSpin COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/killed-spin.sh
         $<TARGET_FILE:patrol-haul>)
set_tests_properties(KilledSpin PROPERTIES TIMEOUT 120)

# Twenty missions started from the level selection in one window hold flat memory. Resident
# size says nothing under the sanitizers (freed memory waits in quarantine).
if(NOT PATROL_SANITIZE)
  add_test(NAME DesktopSoak COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/desktop-soak.sh
           $<TARGET_FILE:patrol-haul> 20)
  set_tests_properties(DesktopSoak PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endif()

# The .deb of the release build: made, unpacked into a staging directory, started headless.
if(NOT PATROL_SANITIZE AND NOT PATROL_FUZZ)
  add_test(NAME InstallDeb COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/install-deb.sh
           ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(InstallDeb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
