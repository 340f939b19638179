# The browser build (scripts/build-web): the same interpreter core, with the
# page's console, keyboard, clock and sound in place of the terminal's. The
# grader, the POSIX terminal, the SDL sound device and the thread with the
# large stack stay out. Included from the top-level CMakeLists.txt when the
# compiler is Emscripten's.
list(FILTER TARVIK_SOURCES EXCLUDE REGEX "/src/grader/")
list(REMOVE_ITEM TARVIK_SOURCES
     ${CMAKE_SOURCE_DIR}/src/devices/posix_terminal.cpp
     ${CMAKE_SOURCE_DIR}/src/devices/signal_stack.cpp
     ${CMAKE_SOURCE_DIR}/src/devices/clock.cpp
     ${CMAKE_SOURCE_DIR}/src/devices/sound_device.cpp
     ${CMAKE_SOURCE_DIR}/src/exec/deep_stack.cpp)
file(GLOB TARVIK_BROWSER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/browser/*.cpp)

# The interpreter is linked twice from the same objects. Waiting for keys,
# sleeping and sounds must yield to the browser, so that the page's worker
# goes on receiving keys while a script waits or polls: browsers that can
# suspend WebAssembly for a promise (JSPI) run the plain build, tarvik-jspi;
# the others run tarvik, rewritten by Asyncify, larger and about half as fast.
file(GLOB TARVIK_PARSER_SOURCES ${CMAKE_SOURCE_DIR}/src/parser/*.cpp)
list(REMOVE_ITEM TARVIK_SOURCES ${TARVIK_PARSER_SOURCES})
add_library(tarvik_browser OBJECT ${TARVIK_SOURCES} ${TARVIK_BROWSER_SOURCES})
target_include_directories(tarvik_browser PUBLIC ${CMAKE_SOURCE_DIR}/src)

# Only the parser catches exceptions (a nesting too deep is abandoned with a
# message). The plain build uses WebAssembly's own exceptions; Asyncify cannot
# rewrite those, so its build catches them through JavaScript, which costs a
# trip out of WebAssembly per call, and only the parser pays it.
add_library(tarvik_parser_wasm_exceptions OBJECT ${TARVIK_PARSER_SOURCES})
target_include_directories(tarvik_parser_wasm_exceptions PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(tarvik_parser_wasm_exceptions PRIVATE -fwasm-exceptions)
add_library(tarvik_parser_js_exceptions OBJECT ${TARVIK_PARSER_SOURCES})
target_include_directories(tarvik_parser_js_exceptions PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(tarvik_parser_js_exceptions PRIVATE -sDISABLE_EXCEPTION_CATCHING=0)

set(TARVIK_BROWSER_LIBRARY ${CMAKE_SOURCE_DIR}/src/browser/browser_library.js)
set(TARVIK_BROWSER_LINK_OPTIONS
  # A large stack for deep recursion (the native build runs on a thread with
  # a stack of its own); the recursion guard measures what is left of it.
  -sTOTAL_STACK=67108864 -sINITIAL_MEMORY=134217728 -sALLOW_MEMORY_GROWTH=1
  -sMODULARIZE -sEXPORT_NAME=createTarvik -sENVIRONMENT=worker
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM
  -sEXPORTED_FUNCTIONS=[_tarvik_run,_tarvik_run_address]
  -sEXPORTED_RUNTIME_METHODS=[ccall,FS,allocateUTF8]
  --js-library ${TARVIK_BROWSER_LIBRARY})

add_executable(tarvik-jspi)
target_link_libraries(tarvik-jspi PRIVATE tarvik_browser tarvik_parser_wasm_exceptions)
target_link_options(tarvik-jspi PRIVATE ${TARVIK_BROWSER_LINK_OPTIONS} -fwasm-exceptions)

add_executable(tarvik)
target_link_libraries(tarvik PRIVATE tarvik_browser tarvik_parser_js_exceptions)
set(TARVIK_ASYNC_IMPORTS tarvik_write tarvik_read_byte tarvik_sleep tarvik_tone tarvik_play_sound)
list(JOIN TARVIK_ASYNC_IMPORTS "," TARVIK_ASYNC_IMPORTS)
target_link_options(tarvik PRIVATE ${TARVIK_BROWSER_LINK_OPTIONS} -sDISABLE_EXCEPTION_CATCHING=0
  -sASYNCIFY -sASYNCIFY_IMPORTS=[${TARVIK_ASYNC_IMPORTS}]
  # Room to set aside every frame of a wait inside deep recursion.
  -sASYNCIFY_STACK_SIZE=4194304)
set_property(TARGET tarvik tarvik-jspi APPEND PROPERTY LINK_DEPENDS ${TARVIK_BROWSER_LIBRARY})
