# Protects a store file in one run of obralin-dpapi-tool and unprotects it in another, as the
# client reads at start what an earlier run wrote: cmake -DWINE=... -DTOOL=... -DWORK_DIR=... -P
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/store.json" "{\"device_id\":\"0123456789abcdef0123456789abcdef\",\"locale_code\":\"hu\"}")

# Relative paths: Wine resolves them against the working folder, with no drive-letter mapping.
function(run_tool expected_exit_code)
    execute_process(COMMAND "${WINE}" "${TOOL}" ${ARGN}
        WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE exit_code OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(NOT exit_code STREQUAL expected_exit_code)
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
