# Run by CTest each time it reads the tests (see add_pytest_tests in CMakeLists.txt): asks pytest
# which tests the paths hold and adds each as <label>.<name without test_>; paths that pytest
# cannot collect, or that hold no test, show as the failing <label>.NOT_COLLECTED.
set(ENV{PYTHONDONTWRITEBYTECODE} 1)
execute_process(COMMAND ${pytest} --collect-only -q ${paths}
                OUTPUT_VARIABLE collected ERROR_VARIABLE collected RESULT_VARIABLE result)
set(properties LABELS ${label} TIMEOUT ${timeout} ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
if(NOT result EQUAL 0)
  add_test(${label}.NOT_COLLECTED ${pytest} --collect-only -q ${paths})
  set_tests_properties(${label}.NOT_COLLECTED PROPERTIES ${properties})
  return()
endif()
# node ids are written against tests/, the folder of pytest.ini
string(REGEX MATCHALL "[^\n]+::test_[^\n]+" node_ids "${collected}")
foreach(node_id IN LISTS node_ids)
  string(REGEX REPLACE "^.*::test_" "${label}." name "${node_id}")
  add_test("${name}" ${pytest} -v "${tests}/${node_id}" ${arguments})
  set_tests_properties("${name}" PROPERTIES ${properties})
endforeach()
