# sf_test(<name> SOURCES ... LIBS ... [LABELS ...])
# A GoogleTest executable registered with CTest; widgets run on Qt's offscreen platform.
function(sf_test nome)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${nome} ${T_SOURCES})
  target_link_libraries(${nome} PRIVATE ${T_LIBS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${nome}
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;SF_SOURCE_DIR=${PROJECT_SOURCE_DIR};SF_BUILD_DIR=${PROJECT_BINARY_DIR}"
      LABELS "${T_LABELS}"
  )
endfunction()
