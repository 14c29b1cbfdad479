# SPDX-License-Identifier: GPL-3.0-or-later
# The help viewer: the help file's form, its window on Qt's offscreen
# platform, and the help file the installation ships.
glim_test(help_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/help/HelpFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/help/HelpViewerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/help/ShippedHelpFileTest.cpp
  LIBS glim_platform_fakes)
add_dependencies(help_tests glimmerby-help)
target_compile_definitions(help_tests PRIVATE GLIM_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
