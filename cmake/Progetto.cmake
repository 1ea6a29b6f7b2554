# sf_test(<name> SOURCES ... LIBS ... [LABELS ...] [CUPS <gtest filter>])
# A GoogleTest executable registered with CTest; widgets run on Qt's offscreen platform.
# The rest of the test environment (locale, source and build folders) comes from
# tests/support/AmbienteTest.cpp, since CTest keeps only one ENVIRONMENT entry here.
# CUPS names the tests that print to the private CUPS scheduler (a gtest filter, such as
# "FinestraX.*Stampante*"): they take its lock "code_cups_private", the others run freely.
function(sf_test nome)
  cmake_parse_arguments(T "" "CUPS" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${nome} ${T_SOURCES})
  target_link_libraries(${nome} PRIVATE ${T_LIBS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  # An empty value would drop out of the list and shift the names after it: LABELS only when given.
  set(proprieta ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(T_LABELS)
    list(APPEND proprieta LABELS "${T_LABELS}")
  endif()
  if(T_CUPS)
    gtest_discover_tests(${nome}
      TEST_FILTER "-${T_CUPS}"
      DISCOVERY_TIMEOUT 60
      PROPERTIES ${proprieta}
    )
    gtest_discover_tests(${nome}
      TEST_FILTER "${T_CUPS}"
      TEST_LIST ${nome}_CUPS
      DISCOVERY_TIMEOUT 60
      PROPERTIES ${proprieta} RESOURCE_LOCK "code_cups_private"
    )
  else()
    gtest_discover_tests(${nome}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ${proprieta}
    )
  endif()
endfunction()
