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
# Exceptions end a run (a fatal error, SYSTEM) and abandon a nesting too deep
# for the parser. Only the files that catch them are built to catch: the plain
# build with WebAssembly's own exceptions; the Asyncify build, which cannot
# rewrite those, through JavaScript, at the cost of a trip out of WebAssembly
# per call in those files. Elsewhere an exception passes through untouched.
set(TARVIK_CATCHING_SOURCES)
foreach(source ${TARVIK_SOURCES})
  file(STRINGS ${source} catches REGEX "catch \\(")
  if(catches)
    list(APPEND TARVIK_CATCHING_SOURCES ${source})
  endif()
endforeach()
list(REMOVE_ITEM TARVIK_SOURCES ${TARVIK_CATCHING_SOURCES})
add_library(tarvik_browser OBJECT ${TARVIK_SOURCES} ${TARVIK_BROWSER_SOURCES})
target_include_directories(tarvik_browser PUBLIC ${CMAKE_SOURCE_DIR}/src)
add_library(tarvik_catching_wasm OBJECT ${TARVIK_CATCHING_SOURCES})
target_include_directories(tarvik_catching_wasm PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(tarvik_catching_wasm PRIVATE -fwasm-exceptions)
add_library(tarvik_catching_js OBJECT ${TARVIK_CATCHING_SOURCES})
target_include_directories(tarvik_catching_js PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(tarvik_catching_js PRIVATE -sDISABLE_EXCEPTION_CATCHING=0)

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
target_link_libraries(tarvik-jspi PRIVATE tarvik_browser tarvik_catching_wasm)
target_link_options(tarvik-jspi PRIVATE ${TARVIK_BROWSER_LINK_OPTIONS} -fwasm-exceptions)

add_executable(tarvik)
target_link_libraries(tarvik PRIVATE tarvik_browser tarvik_catching_js)
set(TARVIK_ASYNC_IMPORTS tarvik_write tarvik_read_byte tarvik_sleep tarvik_tone tarvik_play_sound)
list(JOIN TARVIK_ASYNC_IMPORTS "," TARVIK_ASYNC_IMPORTS)
target_link_options(tarvik PRIVATE ${TARVIK_BROWSER_LINK_OPTIONS} -sDISABLE_EXCEPTION_CATCHING=0
  -sASYNCIFY -sASYNCIFY_IMPORTS=[${TARVIK_ASYNC_IMPORTS}]
  # Room to set aside every frame of a wait inside deep recursion.
  -sASYNCIFY_STACK_SIZE=4194304)
set_property(TARGET tarvik tarvik-jspi APPEND PROPERTY LINK_DEPENDS ${TARVIK_BROWSER_LIBRARY})
