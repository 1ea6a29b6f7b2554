# sf_test(<name> SOURCES ... LIBS ... [LABELS ...])
# A GoogleTest executable registered with CTest; widgets run on Qt's offscreen platform.
# The rest of the test environment (locale, source and build folders) comes from
# tests/support/AmbienteTest.cpp, since CTest keeps only one ENVIRONMENT entry here.
function(sf_test nome)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${nome} ${T_SOURCES})
  target_link_libraries(${nome} PRIVATE ${T_LIBS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${nome}
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      LABELS "${T_LABELS}"
  )
endfunction()
