# Every example in docs/*.md is a test: the program runs and its output must
# match the page (tests/docs/doc_examples.py explains the convention).
# Every example starts a Python: prefer the system's, since version-manager
# shims (pyenv) spend most of a second on each start.
find_program(TARVIK_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TARVIK_PYTHON)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(TARVIK_PYTHON ${Python3_EXECUTABLE})
endif()
file(GLOB TARVIK_DOC_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md)
# Editing a page re-reads its examples.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TARVIK_DOC_PAGES})
set(TARVIK_DOC_TOOL ${CMAKE_SOURCE_DIR}/tests/docs/doc_examples.py)
if(TARVIK_DOC_PAGES)
  execute_process(COMMAND ${TARVIK_PYTHON} ${TARVIK_DOC_TOOL} list ${TARVIK_DOC_PAGES}
                  OUTPUT_VARIABLE doc_examples ERROR_VARIABLE doc_problem RESULT_VARIABLE doc_status)
  if(NOT doc_status EQUAL 0)
    message(FATAL_ERROR "The examples in docs/ do not follow the convention:\n${doc_problem}")
  endif()
  string(REPLACE "\n" ";" doc_examples "${doc_examples}")
  foreach(entry ${doc_examples})
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 name)
    list(GET fields 1 page)
    list(GET fields 2 state)
    add_test(NAME ${name}
             COMMAND ${TARVIK_PYTHON} ${TARVIK_DOC_TOOL} run $<TARGET_FILE:tarvik> ${page} ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 60)
    # Examples of behaviour that is still being built show up as "Disabled".
    if(state STREQUAL "pending")
      set_tests_properties(${name} PROPERTIES DISABLED TRUE)
    endif()
  endforeach()
  # Links lead somewhere, and the index names every word the interpreter knows.
  add_test(NAME doc/links-and-index
           COMMAND ${TARVIK_PYTHON} ${TARVIK_DOC_TOOL} check ${CMAKE_SOURCE_DIR}/src
                   ${CMAKE_SOURCE_DIR}/docs/reference.md ${TARVIK_DOC_PAGES})
endif()
