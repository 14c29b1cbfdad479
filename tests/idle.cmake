# SPDX-License-Identifier: GPL-3.0-or-later
# The idle watcher's logic with scripted services, and the host's supervised
# start and file watch on real processes and files.
glim_test(idle_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/idle/HostServicesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/idle/IdleWatcherTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/idle/InhibitorsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/idle/RunGuardTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/idle/RunSupervisorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/idle/SaverSettingsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/idle/SessionGateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/idle/SharedTriesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/idle/SystemSaverTest.cpp
  LIBS glim_idle)
