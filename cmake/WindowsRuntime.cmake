# Cross-building for Windows: Qt's DLLs and plugins and MinGW's runtime DLLs go beside the
# executables, so that the app and the tests start from the build tree, under Wine, as they do
# from the package. Qt finds its plugins in the executable's folder.

set(qt_windows_bin "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
set(qt_windows_plugins "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")

file(GLOB qt_dlls "${qt_windows_bin}/Qt6*.dll")
set(runtime_dlls "")
foreach(runtime_dll IN ITEMS libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${runtime_dll}
        OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${dll_path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${runtime_dll} is")
    endif()
    list(APPEND runtime_dlls "${dll_path}")
endforeach()

file(COPY ${qt_dlls} ${runtime_dlls} DESTINATION "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
file(COPY "${qt_windows_plugins}/" DESTINATION "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
