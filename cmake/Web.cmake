# The browser build (scripts/web): the same game sources compiled to WebAssembly with
# Debian's emscripten, the web back end (src/platform/web) in place of SDL and headless, and
# the packed content made by a desktop build (GUILDHALL_WEB_CONTENT) preloaded into /content.
set(GUILDHALL_WEB_CONTENT "" CACHE PATH "The staged content folder to pack (made by scripts/web)")
if(NOT IS_DIRECTORY "${GUILDHALL_WEB_CONTENT}")
  message(FATAL_ERROR "GUILDHALL_WEB_CONTENT must name the staged content folder (scripts/web makes it)")
endif()

# Header-only libraries from Debian, seen through a folder of their own so that the system's
# other headers stay out of the browser build.
set(web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include})
foreach(lib nlohmann)
  if(NOT EXISTS ${web_include}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${web_include}/${lib} SYMBOLIC)
  endif()
endforeach()

file(GLOB web_platform CONFIGURE_DEPENDS src/platform/*.cpp src/platform/web/*.cpp)
file(GLOB_RECURSE web_game CONFIGURE_DEPENDS
  src/records/*.cpp src/core/*.cpp src/cards/*.cpp src/day/*.cpp src/units/*.cpp src/requests/*.cpp src/quests/*.cpp
  src/progression/*.cpp src/tutorial/*.cpp src/ui/*.cpp)
file(GLOB web_app CONFIGURE_DEPENDS src/app/web/*.cpp)

# The game's start-up and wiring from src/app, without the desktop's drivers.
set(web_app_core src/app/Game.cpp src/app/GameStartManager.cpp src/app/GameWiring.cpp src/app/PhoneManners.cpp)
add_executable(guildhall ${web_platform} ${web_game} ${web_app_core} ${web_app})
target_include_directories(guildhall PRIVATE ${CMAKE_SOURCE_DIR}/src ${web_include})
set(web_flags -fexceptions -mtail-call)
target_compile_options(guildhall PRIVATE ${web_flags} -Wall -Wextra -Wpedantic -Werror
  -Wno-deprecated-experimental-coroutine -Wno-gnu-zero-variadic-macro-arguments
  -include ${CMAKE_SOURCE_DIR}/src/platform/web/LibraryCompat.h)
set(web_js ${CMAKE_SOURCE_DIR}/src/platform/web/guildhall_web.js)
# Exported saves downloaded and picked (src/platform/FileTransfer.cpp), and the version they name.
set(web_transfer_js ${CMAKE_SOURCE_DIR}/src/platform/web/guildhall_transfer.js)
target_compile_definitions(guildhall PRIVATE GUILDHALL_VERSION="${PROJECT_VERSION}")
# The page's phone manners (wake lock, buzz, the storage kept).
set(web_page_js ${CMAKE_SOURCE_DIR}/src/app/web/guildhall_page.js)
target_link_options(guildhall PRIVATE ${web_flags}
  "SHELL:--js-library ${web_js}"
  "SHELL:--js-library ${web_transfer_js}"
  "SHELL:--js-library ${web_page_js}"
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_FUNCTIONS=_main,_web_pointer,_web_back,_web_key,_web_background,_web_focus_lost,_web_storage_ready,_web_fonts_ready,_web_widgets,_web_file_picked"
  "-sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString"
  "SHELL:--preload-file ${GUILDHALL_WEB_CONTENT}@/content")
set_target_properties(guildhall PROPERTIES SUFFIX ".js" LINK_DEPENDS "${web_js};${web_transfer_js};${web_page_js}")
