patrol_test_binary(patrol-tests-app
  SOURCES
    app/ConsoleTest.cpp
    app/SceneBindingsTest.cpp
  LIBS patrol_app)
