# SPDX-License-Identifier: GPL-3.0-or-later
# The selection program glimmerby-select: its list, the table Savers and its
# window on Qt's offscreen platform.
glim_test(select_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/select/SelectionTest.cpp
  LIBS glim_select SQLiteCpp)
