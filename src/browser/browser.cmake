# The browser build (scripts/build-web): the same interpreter core, with the
# page's console, keyboard, clock and sound in place of the terminal's. The
# grader, the POSIX terminal, the SDL sound device and the thread with the
# large stack stay out. Included from the top-level CMakeLists.txt when the
# compiler is Emscripten's.
list(FILTER TARVIK_SOURCES EXCLUDE REGEX "/src/grader/")
list(REMOVE_ITEM TARVIK_SOURCES
     ${CMAKE_SOURCE_DIR}/src/devices/posix_terminal.cpp
     ${CMAKE_SOURCE_DIR}/src/devices/clock.cpp
     ${CMAKE_SOURCE_DIR}/src/devices/sound_device.cpp
     ${CMAKE_SOURCE_DIR}/src/exec/deep_stack.cpp)
file(GLOB TARVIK_BROWSER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/browser/*.cpp)

add_executable(tarvik ${TARVIK_SOURCES} ${TARVIK_BROWSER_SOURCES})
target_include_directories(tarvik PRIVATE ${CMAKE_SOURCE_DIR}/src)

# Only the parser catches exceptions (a nesting too deep is abandoned with a
# message); elsewhere catching would cost a trip through JavaScript per call.
file(GLOB TARVIK_PARSER_SOURCES ${CMAKE_SOURCE_DIR}/src/parser/*.cpp)
set_source_files_properties(${TARVIK_PARSER_SOURCES} PROPERTIES COMPILE_OPTIONS "-sDISABLE_EXCEPTION_CATCHING=0")

# Waiting for keys, sleeping and sounds yield to the browser (Asyncify): the
# page's worker goes on receiving keys while a script waits or polls.
set(TARVIK_ASYNC_IMPORTS tarvik_write tarvik_read_byte tarvik_sleep tarvik_tone tarvik_play_sound)
list(JOIN TARVIK_ASYNC_IMPORTS "," TARVIK_ASYNC_IMPORTS)
set(TARVIK_BROWSER_LIBRARY ${CMAKE_SOURCE_DIR}/src/browser/browser_library.js)
target_link_options(tarvik PRIVATE
  -sDISABLE_EXCEPTION_CATCHING=0
  -sASYNCIFY -sASYNCIFY_IMPORTS=[${TARVIK_ASYNC_IMPORTS}]
  # Room to set aside every frame of a wait inside deep recursion.
  -sASYNCIFY_STACK_SIZE=4194304
  # A large stack for deep recursion (the native build runs on a thread with
  # a stack of its own); the recursion guard measures what is left of it.
  -sTOTAL_STACK=67108864 -sINITIAL_MEMORY=134217728 -sALLOW_MEMORY_GROWTH=1
  -sMODULARIZE -sEXPORT_NAME=createTarvik -sENVIRONMENT=worker
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM
  -sEXPORTED_FUNCTIONS=[_tarvik_run] -sEXPORTED_RUNTIME_METHODS=[ccall,FS]
  --js-library ${TARVIK_BROWSER_LIBRARY})
set_property(TARGET tarvik APPEND PROPERTY LINK_DEPENDS ${TARVIK_BROWSER_LIBRARY})
