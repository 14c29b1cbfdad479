# SPDX-License-Identifier: GPL-3.0-or-later
# The configuration dialog on Qt's offscreen platform.
glim_test(config_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/config/ConfigMenusTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/config/ConfigSettingsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/config/StaleDialogTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/config/HelpLineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/config/SaverListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/config/TestRunTest.cpp
  LIBS glim_config glim_saver glim_messages)
