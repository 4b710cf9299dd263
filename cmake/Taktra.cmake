# Helpers shared by every folder's CMakeLists.

# taktra_library(<name> [DEPS targets...]): the library of one src/ folder, built from the
# .cpp files below it. Headers are included as "<folder>/<file>.h" from src/.
function(taktra_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(taktra_${name} STATIC ${sources})
  target_include_directories(taktra_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(taktra_${name} PUBLIC ${ARG_DEPS})
endfunction()

# taktra_tests(<name> [QT] [DEPS targets...]): one test program per tests/ folder, made of
# every .cpp in it. QT tests get a main that brings up an offscreen QApplication.
function(taktra_tests name)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  if(ARG_QT)
    target_link_libraries(test_${name} PRIVATE taktra_test_qt_main Qt6::Test)
  else()
    target_link_libraries(test_${name} PRIVATE GTest::gtest_main)
  endif()
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
