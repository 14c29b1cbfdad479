# SPDX-License-Identifier: GPL-3.0-or-later
# The virtual drive, profile files and program start, on real files in a
# temporary drive per test; a long-waiting program's memory.
add_executable(platform_core_tests
  ${CMAKE_CURRENT_LIST_DIR}/platform_core/CleanFilePagesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_core/DriveTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_core/FilesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_core/ProfileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_core/LaunchTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_core/ModuleDescriptionReaderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_core/ModuleNameTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_core/WindowsModuleTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_core/WindowsStartTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_core/StartedProgramTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_core/TempDrive.cpp
)
target_link_libraries(platform_core_tests PRIVATE glim_platform_core glim_platform_fakes GTest::gtest_main)
gtest_discover_tests(platform_core_tests DISCOVERY_TIMEOUT 60)
