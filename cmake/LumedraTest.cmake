# One helper adds every test: a Qt Test executable registered in CTest, run with
# the offscreen platform and a fixed locale so that results never depend on the machine.
#
#   lumedra_add_test(test_name SOURCES a.cpp b.cpp LIBS lumedra_data [LABELS db])
function(lumedra_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE ${LUMEDRA_CORE_DEFINITIONS}
    LUMEDRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    TIMEOUT 900)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
