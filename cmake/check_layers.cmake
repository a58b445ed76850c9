# Fails when a file of one layer includes a layer above it. Layers depend one way: core on
# nothing of ours, platform on core, features on core, app on everything.
#
# cmake -DSOURCE_DIR=<src> -P check_layers.cmake

set(forbidden_core app features platform)
set(forbidden_platform app features)
set(forbidden_features app platform)

set(violations "")
foreach(layer core platform features)
    file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(include IN LISTS includes)
            foreach(above IN LISTS forbidden_${layer})
                if(include MATCHES "\"${above}/")
                    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
                    string(STRIP "${include}" include)
                    string(APPEND violations "  ${shown}: ${include}\n")
                endif()
            endforeach()
        endforeach()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Includes against the direction of the layers:\n${violations}")
endif()
