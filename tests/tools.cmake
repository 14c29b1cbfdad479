# SPDX-License-Identifier: GPL-3.0-or-later
# The tools as they are shipped: the real installer run on temporary drives,
# the sample saver's executable and its window, the module descriptions, the
# desktop savers' modules and their host.
glim_test(tools_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tools/ExecutableRun.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tools/IdleCommandTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tools/IdleLinkTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tools/NoDisplayTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tools/InstallTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tools/ModuleDescriptionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tools/StarfieldTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tools/StarfieldXTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tools/ShortNamesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tools/DesktopSaversTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tools/DesktopModuleTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tools/DesktopSaverInstallTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tools/SavedSettingsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tools/HackTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tools/SettingsTest.cpp
    ${CMAKE_SOURCE_DIR}/tools/starfield/StarField.cpp
    ${CMAKE_SOURCE_DIR}/tools/starfield/StarWindow.cpp
  LIBS glim_store glim_install glim_hack Qt6::Widgets
)
add_dependencies(tools_tests glimmerby-install starfield glimmerby glimmerby-hack glimmerby-settings glimmerby-idle
  glimmerby-select glimmerby-help)
target_compile_definitions(tools_tests PRIVATE GLIM_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")

# The Screen Saver window of glimmerby-settings, on Qt's offscreen platform.
glim_test(settings_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tools/ScreenSaverWindowTest.cpp
  LIBS glim_settings)
