# Fails the configure step or the build when a source includes a header of a layer above
# its own: the firmware must not know the emulator or the program it runs in, and the
# emulated hardware knows only core/. Run as a script with -DSOURCE_DIR=... or include it
# and call check_layers(DIR).

# Folders each layer may include from (project headers, by their first path part).
set(LAYER_FIRMWARE_DIRS core mixer services config protocol screen gui pages)
set(LAYER_HARDWARE_DIRS emu)
set(LAYER_CORE_SOURCES core/console.cpp core/model.cpp core/util.cpp core/version.cpp)

function(check_file_includes dir rel allowed why)
  file(STRINGS "${dir}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]*" top "${header}")
    if(NOT header MATCHES "/")
      continue()  # same-folder include
    endif()
    list(FIND allowed "${top}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "${rel} includes \"${header}\": ${why}")
    endif()
  endforeach()
endfunction()

function(check_layers dir)
  set(fw_globs)
  foreach(d IN LISTS LAYER_FIRMWARE_DIRS)
    list(APPEND fw_globs "${dir}/${d}/*.cpp" "${dir}/${d}/*.h")
  endforeach()
  file(GLOB_RECURSE fw_files RELATIVE "${dir}" ${fw_globs})
  set(fw_why "firmware code reaches the emulated hardware only through the hardware functions of core/hardware.h; emu/ (the hardware) and host/ (the program) sit around it, never inside it")
  set(fw_allowed ${LAYER_FIRMWARE_DIRS})
  foreach(f IN LISTS fw_files)
    list(FIND LAYER_CORE_SOURCES "${f}" is_core)
    if(is_core EQUAL -1)
      check_file_includes("${dir}" "${f}" "${fw_allowed}" "${fw_why}")
    else()
      check_file_includes("${dir}" "${f}" "core" "the shared records and helpers use nothing but core/, so every layer can use them")
    endif()
  endforeach()
  file(GLOB_RECURSE hw_files RELATIVE "${dir}" "${dir}/emu/*.cpp" "${dir}/emu/*.h")
  foreach(f IN LISTS hw_files)
    check_file_includes("${dir}" "${f}" "core;emu" "the emulated hardware lies below the firmware and the program and may use only core/ and emu/ headers")
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND SOURCE_DIR)
  check_layers("${SOURCE_DIR}")
endif()
