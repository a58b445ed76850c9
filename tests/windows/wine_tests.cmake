# The Windows build's tests are Windows executables: CTest runs each one under Wine (the DLLs
# they load are beside them, see cmake/WindowsRuntime.cmake), in one throw-away prefix per test
# run inside the build tree. Included from tests/CMakeLists.txt before any test is added.

find_program(OBRALIN_WINE NAMES wine wine64 REQUIRED DOC "Wine loader that runs the Windows tests")
find_program(OBRALIN_WINESERVER NAMES wineserver wineserver64 PATHS /usr/lib/wine REQUIRED DOC "Wine server")
set(CMAKE_CROSSCOMPILING_EMULATOR "${OBRALIN_WINE}")

# Qt's offscreen platform on Windows has no system fonts: it gets the sans-serif face that
# fontconfig gives the Linux tests, and only that, so that text measures the same on both. Wine
# maps the drive Z: to the root of the Linux file system.
set(font_dir "${CMAKE_CURRENT_BINARY_DIR}/wine-fonts")
file(COPY /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
    DESTINATION "${font_dir}")
set(OBRALIN_WINE_FONT_DIR "Z:${font_dir}")

set(wine_prefix "${CMAKE_CURRENT_BINARY_DIR}/wine-prefix")
# Quiet, and no offer to install Mono or Gecko.
set(OBRALIN_WINE_TEST_ENVIRONMENT "WINEPREFIX=${wine_prefix}" "WINEDEBUG=-all" "WINEDLLOVERRIDES=mscoree,mshtml=")

# Runs an added test under Wine: the shared prefix, no display even when one is around.
function(obralin_run_under_wine name)
    # Wine passes the Unix variables named QT_* on to Windows programs only when they are given
    # as WINEQT_*. QtTest reports to the debugger instead of the output when no console is
    # attached, and under Wine none is.
    get_test_property(${name} ENVIRONMENT environment)
    set(windows_environment "WINEQT_FORCE_STDERR_LOGGING=1")
    list(APPEND windows_environment "WINEQT_QPA_FONTDIR=${OBRALIN_WINE_FONT_DIR}")
    foreach(entry IN LISTS environment)
        if(entry MATCHES "^QT_")
            list(APPEND windows_environment "WINE${entry}")
        endif()
    endforeach()
    set_property(TEST ${name} APPEND PROPERTY LABELS windows)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${OBRALIN_WINE_TEST_ENVIRONMENT} ${windows_environment})
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION "DISPLAY=unset:" "WAYLAND_DISPLAY=unset:")
    set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED windows_prefix)
endfunction()

# A fresh prefix for every test run. Its first boot takes up to a minute, so it happens once.
set(wine_prefix_command "${CMAKE_COMMAND}" -DWINE=${OBRALIN_WINE} -DWINESERVER=${OBRALIN_WINESERVER})
set(wine_prefix_script "${CMAKE_CURRENT_LIST_DIR}/wine_prefix.cmake")
add_test(NAME windows_prefix COMMAND ${wine_prefix_command} -DACTION=create -P "${wine_prefix_script}")
add_test(NAME windows_prefix_shutdown COMMAND ${wine_prefix_command} -DACTION=shutdown -P "${wine_prefix_script}")
foreach(name IN ITEMS windows_prefix windows_prefix_shutdown)
    set_tests_properties(${name} PROPERTIES
        LABELS windows ENVIRONMENT "${OBRALIN_WINE_TEST_ENVIRONMENT}" TIMEOUT 300)
endforeach()
set_tests_properties(windows_prefix PROPERTIES FIXTURES_SETUP windows_prefix)
# Leaves no Wine process running once the tests are done.
set_tests_properties(windows_prefix_shutdown PROPERTIES FIXTURES_CLEANUP windows_prefix)
