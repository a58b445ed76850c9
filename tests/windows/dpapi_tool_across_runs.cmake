# Protects a store file in one run of obralin-dpapi-tool and unprotects it in another, as the
# client reads at start what an earlier run wrote: cmake -DWINE=... -DTOOL=... -DWORK_DIR=... -P
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/store.json" "{\"device_id\":\"0123456789abcdef0123456789abcdef\",\"locale_code\":\"hu\"}")

# Relative paths: Wine resolves them against the working folder, with no drive-letter mapping.
#
# The tool writes to a file, never to a pipe of ours: when its run is the one that starts the
# prefix's system processes (services.exe and the services it starts), they inherit its output,
# and under the persistent wineserver they outlive it. Reading a pipe would then wait for them,
# that is until the test's time-out.
function(run_tool expected_exit_code)
    set(log_file "${WORK_DIR}/tool.log")
    execute_process(COMMAND "${WINE}" "${TOOL}" ${ARGN}
        WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE exit_code
        INPUT_FILE /dev/null OUTPUT_FILE "${log_file}" ERROR_FILE "${log_file}")
    if(NOT exit_code STREQUAL expected_exit_code)
        file(READ "${log_file}" log)
        message(FATAL_ERROR "obralin-dpapi-tool ${ARGN}: exit code ${exit_code}, expected ${expected_exit_code}\n${log}")
    endif()
endfunction()

function(expect_same_files first second)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/${first}" "${WORK_DIR}/${second}"
        RESULT_VARIABLE differ)
    if(differ)
        message(FATAL_ERROR "${first} and ${second} differ")
    endif()
endfunction()

run_tool(0 protect store.json store.dat)
file(READ "${WORK_DIR}/store.dat" protected HEX)
string(HEX "locale_code" clear_text)
string(FIND "${protected}" "${clear_text}" found_at)
if(NOT found_at EQUAL -1)
    message(FATAL_ERROR "store.dat holds the store in the clear")
endif()
run_tool(0 unprotect store.dat restored.json)
expect_same_files(store.json restored.json)

# Input that DPAPI never protected is refused, and nothing is written for it.
run_tool(1 unprotect store.json refused.json)
if(EXISTS "${WORK_DIR}/refused.json")
    message(FATAL_ERROR "a refused input still produced an output file")
endif()
