# Prepares or stops the Wine prefix named by WINEPREFIX for the tests that share it:
#   cmake -DACTION=create|shutdown -DWINE=... -DWINESERVER=... -P wine_prefix.cmake
#
# The prefix gets one wineserver that stays up for the whole test run, and its system processes
# are started here. Otherwise every test would start them itself, and as they hold on to the
# test's output for seconds after the test ends, CTest would wait that long for each one.

if("$ENV{WINEPREFIX}" STREQUAL "")
    message(FATAL_ERROR "WINEPREFIX is not set")
endif()
get_filename_component(log "$ENV{WINEPREFIX}.log" ABSOLUTE)

# Long-lived Wine processes get files, never our pipes, as their input and output.
function(run_wine)
    execute_process(COMMAND ${ARGN}
        INPUT_FILE /dev/null OUTPUT_FILE "${log}" ERROR_FILE "${log}" RESULT_VARIABLE exit_code)
    set(exit_code ${exit_code} PARENT_SCOPE)
endfunction()

function(stop_server)
    # Fails when no server runs, which is as good.
    run_wine("${WINESERVER}" --kill)
    run_wine("${WINESERVER}" --wait)
endfunction()

if(ACTION STREQUAL "create")
    # A server left over by an interrupted run would keep the old prefix alive.
    stop_server()
    file(REMOVE_RECURSE "$ENV{WINEPREFIX}")
    run_wine("${WINE}" wineboot --init)
    if(NOT exit_code EQUAL 0)
        file(READ "${log}" output)
        message(FATAL_ERROR "wineboot --init failed (${exit_code}):\n${output}")
    endif()
    # Let the first boot's server write the registry and go, then start the one that stays.
    run_wine("${WINESERVER}" --wait)
    run_wine("${WINESERVER}" --persistent)
    run_wine("${WINE}" wineboot)
    if(NOT exit_code EQUAL 0)
        file(READ "${log}" output)
        message(FATAL_ERROR "wineboot failed (${exit_code}):\n${output}")
    endif()
elseif(ACTION STREQUAL "shutdown")
    stop_server()
else()
    message(FATAL_ERROR "ACTION must be create or shutdown")
endif()
