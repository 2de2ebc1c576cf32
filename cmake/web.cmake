# The browser program: the same firmware and emulated hardware built with emscripten, the
# browser back end of emu/web/ and the page of host/web/. The result is one static folder,
# ${CMAKE_BINARY_DIR}/site: the page, its script, the module and the packed data folder.
file(GLOB WEB_EMU_SOURCES CONFIGURE_DEPENDS emu/*.cpp emu/web/*.cpp)
list(REMOVE_ITEM WEB_EMU_SOURCES ${CMAKE_SOURCE_DIR}/emu/host_window.cpp
  ${CMAKE_SOURCE_DIR}/emu/rt_clock.cpp ${CMAKE_SOURCE_DIR}/emu/stick_panel.cpp
  ${CMAKE_SOURCE_DIR}/emu/joystick.cpp ${CMAKE_SOURCE_DIR}/emu/joystick_map.cpp
  ${CMAKE_SOURCE_DIR}/emu/uinput_joystick.cpp)
add_library(kestrix_emu STATIC ${WEB_EMU_SOURCES})
target_link_libraries(kestrix_emu PUBLIC kestrix_core)

foreach(lib kestrix_core kestrix_emu kestrix_fw)
  add_dependencies(${lib} kestrix_layer_check)
endforeach()

set(SITE ${CMAKE_BINARY_DIR}/site)
file(GLOB WEB_HOST_SOURCES CONFIGURE_DEPENDS host/web/*.cpp)
add_executable(kestrix ${WEB_HOST_SOURCES})
target_link_libraries(kestrix PRIVATE kestrix_fw)
set_target_properties(kestrix PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SITE} SUFFIX ".js")
set(WEB_EXPORTS _main _WEB_Key _WEB_SetStick _WEB_SetPadButtons _WEB_SetPanelButtons
  _WEB_SwitchName _WEB_SwitchPosition _WEB_StepSwitch _WEB_SticksReady _WEB_Pixels _WEB_TakeDirty _WEB_Field
  _WEB_FieldLabel _WEB_SoundFill _WEB_SoundBuffer _WEB_TickStats _WEB_Save _WEB_ModelName
  _WEB_CurrentModel _WEB_ThrottleInput _malloc _free)
list(JOIN WEB_EXPORTS "," WEB_EXPORT_LIST)
# The firmware's loops never return; asyncify lets the idle hook hand the browser its turn.
target_link_options(kestrix PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sEXIT_RUNTIME=0 -sINITIAL_MEMORY=33554432
  -sEXPORTED_FUNCTIONS=${WEB_EXPORT_LIST} -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  --js-library ${CMAKE_SOURCE_DIR}/emu/web/web_hw.js
  --pre-js ${CMAKE_SOURCE_DIR}/host/web/storage.js
  --preload-file ${CMAKE_SOURCE_DIR}/filesystem/devo10@/shipped/filesystem/devo10)
set_property(TARGET kestrix APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/emu/web/web_hw.js ${CMAKE_SOURCE_DIR}/host/web/storage.js)
file(GLOB_RECURSE SHIPPED_FILES CONFIGURE_DEPENDS filesystem/devo10/*)
set_property(TARGET kestrix APPEND PROPERTY LINK_DEPENDS ${SHIPPED_FILES})

set(PAGE_FILES index.html page.js page.css)
foreach(f ${PAGE_FILES})
  configure_file(${CMAKE_SOURCE_DIR}/host/web/${f} ${SITE}/${f} COPYONLY)
endforeach()
