# wk_add_area(<name> SOURCES ... DEPS ...)
# Declares the library target wk_<name> of one area of src/. An area without
# sources yet is an interface target, so the layering is in place from the start.
function(wk_add_area name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(A_SOURCES)
    add_library(wk_${name} STATIC ${A_SOURCES})
    target_include_directories(wk_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(wk_${name} PUBLIC ${A_DEPS})
  else()
    add_library(wk_${name} INTERFACE)
    target_include_directories(wk_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(wk_${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# wk_add_test(<name> SOURCES ... DEPS ...)
# One test executable per area; every test runs under the offscreen platform with
# the settings store redirected to a temporary folder (see tests/support).
function(wk_add_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE wk_testsupport ${A_DEPS})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
