patrol_test_binary(patrol-tests-app
  SOURCES
    app/ConsoleTest.cpp
    app/SceneBindingsTest.cpp
  LIBS patrol_app)

# The windowed build, drawn offscreen: it starts, draws the first screen and quits.
add_test(NAME DesktopSmoke COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/desktop-smoke.sh $<TARGET_FILE:patrol-haul>)
set_tests_properties(DesktopSmoke PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
