# Assets ship beside the executable under the paths the code names them by
# ("lib/core/localization/i18n/hu.json", "assets/branding/logo_transparent.png"), both in
# the build tree (so the app and the tests run from it) and in the install tree.

# On Windows the install tree keeps them beside obralin.exe; elsewhere they go to the data
# folder, where the asset loader looks second.
if(WIN32)
    set(OBRALIN_ASSET_INSTALL_DIR "${CMAKE_INSTALL_BINDIR}")
else()
    set(OBRALIN_ASSET_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/obralin")
endif()

add_custom_target(obralin_assets)

# obralin_add_asset(<source file relative to the repository root> <path beside the executable>)
function(obralin_add_asset source destination)
    set(from "${PROJECT_SOURCE_DIR}/${source}")
    set(to "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${destination}")
    string(MAKE_C_IDENTIFIER "${destination}" stamp)
    add_custom_command(
        OUTPUT "${to}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${from}" "${to}"
        DEPENDS "${from}"
        COMMENT "Shipping ${destination}"
        VERBATIM)
    add_custom_target(asset_${stamp} DEPENDS "${to}")
    add_dependencies(obralin_assets asset_${stamp})
    get_filename_component(folder "${destination}" DIRECTORY)
    install(FILES "${from}" DESTINATION "${OBRALIN_ASSET_INSTALL_DIR}/${folder}")
endfunction()
