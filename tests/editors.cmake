# SPDX-License-Identifier: GPL-3.0-or-later
# The configuration dialog's windows on Qt's offscreen platform: the list
# editor, the entry editor with its language filter, and the about box.
glim_test(editors_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/config/AboutItTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/config/DBAddTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/config/DBFormTest.cpp
  LIBS glim_saver glim_messages glim_config SQLiteCpp)
