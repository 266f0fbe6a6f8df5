# Adds each listed sub-directory that has a CMakeLists.txt, so that folders can
# land one at a time without touching the parent.
function(ombrex_add_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Every sub-directory of the current one that has a CMakeLists.txt.
function(ombrex_add_all_subdirs)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# One GoogleTest executable from every test_*.cpp of the current folder.
#   ombrex_add_gtest(NAME test_model LIBS ombrex_model [QT])
# Tests run with the offscreen platform, a Spanish numeric locale, and a
# private work folder so they never touch the user's files (cmake/entorno_prueba.cpp).
function(ombrex_add_gtest)
  cmake_parse_arguments(T "" "NAME" "LIBS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  list(APPEND srcs ${T_SOURCES})
  if(NOT srcs)
    return()
  endif()
  set(workdir ${CMAKE_BINARY_DIR}/testwork/${T_NAME})
  file(MAKE_DIRECTORY ${workdir})
  add_executable(${T_NAME} ${srcs} ${PROJECT_SOURCE_DIR}/cmake/entorno_prueba.cpp)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # What every test program may share (tests/comun).
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/comun)
  target_compile_definitions(${T_NAME} PRIVATE
    OMBREX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    OMBREX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    OMBREX_TEST_WORK_DIR="${workdir}"
    OMBREX_TEST_PROGRAM_DIR="${OMBREX_PROGRAM_DIR}")
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${workdir})
endfunction()

# The EPANET 2.3 engine, built once from its source when it is at hand, for
# the solver benchmark and the tests that compare the solver with it. Sets
# OMBREX_EPANET_HALLADO in the caller's scope.
function(ombrex_epanet23)
  set(OMBREX_EPANET_DIR ${PROJECT_SOURCE_DIR}/../shared/epanet-2.3 CACHE PATH
      "EPANET 2.3 engine source, for the side-by-side solver benchmark and tests")
  if(NOT TARGET epanet23 AND EXISTS ${OMBREX_EPANET_DIR}/src/epanet.c)
    file(GLOB epanet_c ${OMBREX_EPANET_DIR}/src/*.c ${OMBREX_EPANET_DIR}/src/util/*.c)
    add_library(epanet23 STATIC ${epanet_c})
    target_include_directories(epanet23 PUBLIC ${OMBREX_EPANET_DIR}/include PRIVATE ${OMBREX_EPANET_DIR}/src)
    # Someone else's code: built as it is, outside the sanitizers' checks.
    target_compile_options(epanet23 PRIVATE -w -O2 -fno-sanitize=all)
    target_link_libraries(epanet23 PUBLIC m)
  endif()
  if(TARGET epanet23)
    set(OMBREX_EPANET_HALLADO TRUE PARENT_SCOPE)
  else()
    set(OMBREX_EPANET_HALLADO FALSE PARENT_SCOPE)
  endif()
endfunction()
