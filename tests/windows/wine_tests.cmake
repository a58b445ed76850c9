# The Windows build's tests are Windows executables: CTest runs each one under Wine, with the
# Qt DLLs and MinGW's runtime found through WINEPATH, in one throw-away prefix per test run
# inside the build tree. Included from tests/CMakeLists.txt before any test is added.

find_program(OBRALIN_WINE NAMES wine wine64 REQUIRED DOC "Wine loader that runs the Windows tests")
find_program(OBRALIN_WINESERVER NAMES wineserver wineserver64 PATHS /usr/lib/wine REQUIRED DOC "Wine server")
set(CMAKE_CROSSCOMPILING_EMULATOR "${OBRALIN_WINE}")

# Wine maps the drive Z: to the root of the Linux file system.
function(obralin_wine_path out linux_path)
    file(REAL_PATH "${linux_path}" resolved)
    string(REPLACE "/" "\\" windows_path "Z:${resolved}")
    set(${out} "${windows_path}" PARENT_SCOPE)
endfunction()

set(runtime_dirs "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
foreach(runtime_dll IN ITEMS libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${runtime_dll}
        OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${dll_path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${runtime_dll} is")
    endif()
    get_filename_component(dll_dir "${dll_path}" DIRECTORY)
    list(APPEND runtime_dirs "${dll_dir}")
endforeach()
set(wine_path "")
foreach(dir IN LISTS runtime_dirs)
    obralin_wine_path(windows_dir "${dir}")
    list(APPEND wine_path "${windows_dir}")
endforeach()
obralin_wine_path(plugin_path "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")

set(wine_prefix "${CMAKE_CURRENT_BINARY_DIR}/wine-prefix")
# Quiet, and no offer to install Mono or Gecko. The list separator of WINEPATH is escaped so
# that CTest keeps the list as one value.
string(REPLACE ";" "\\;" wine_path "${wine_path}")
set(OBRALIN_WINE_TEST_ENVIRONMENT
    "WINEPREFIX=${wine_prefix}" "WINEDEBUG=-all" "WINEDLLOVERRIDES=mscoree,mshtml="
    "WINEPATH=${wine_path}" "QT_PLUGIN_PATH=${plugin_path}")

# Runs an added test under Wine: the shared prefix, no display even when one is around.
function(obralin_run_under_wine name)
    set_property(TEST ${name} APPEND PROPERTY LABELS windows)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${OBRALIN_WINE_TEST_ENVIRONMENT})
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION "DISPLAY=unset:" "WAYLAND_DISPLAY=unset:")
    set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED windows_prefix)
endfunction()

# A fresh prefix for every test run. Its first boot takes up to a minute, so it happens once.
set(wine_prefix_command "${CMAKE_COMMAND}" -DWINE=${OBRALIN_WINE} -DWINESERVER=${OBRALIN_WINESERVER}
    -P "${CMAKE_CURRENT_LIST_DIR}/wine_prefix.cmake")
add_test(NAME windows_prefix COMMAND ${wine_prefix_command} -DACTION=create)
add_test(NAME windows_prefix_shutdown COMMAND ${wine_prefix_command} -DACTION=shutdown)
foreach(name IN ITEMS windows_prefix windows_prefix_shutdown)
    set_tests_properties(${name} PROPERTIES
        LABELS windows ENVIRONMENT "${OBRALIN_WINE_TEST_ENVIRONMENT}" TIMEOUT 300)
endforeach()
set_tests_properties(windows_prefix PROPERTIES FIXTURES_SETUP windows_prefix)
# Leaves no Wine process running once the tests are done.
set_tests_properties(windows_prefix_shutdown PROPERTIES FIXTURES_CLEANUP windows_prefix)
