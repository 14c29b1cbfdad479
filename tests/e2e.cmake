# SPDX-License-Identifier: GPL-3.0-or-later
set(GLIMMERBY_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)

# End-to-end runs of the real executables in a private Xvfb server. Registered
# with a plain add_test so that listing the tests never starts an X server.
add_executable(e2e_tests
  ${CMAKE_CURRENT_LIST_DIR}/e2e/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/FileLockedElsewhere.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/ConfigDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/Desktop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/SaverDrive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/SaverRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/SaverWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/SessionBus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/ScreenCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/XServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/Framebuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/OtherClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/Raiser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/ResizableMonitor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/DesktopWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/TwoMonitors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/WindowManagerSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/DesktopHelpersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/ConfigDialogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/ConfigWindowsRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/CoverPasswordBoxTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/DesktopRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/DesktopSaverRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/PackageRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/GuessWaitRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/IdleProcessRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/IdleRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/IdleWatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/LateWindowRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/LeftCoverRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/LogindMock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/SystemSaverRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/MessageRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/PasswordRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/PasteRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/RaiserRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/RandomSaverRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/ScreenSaverWindowRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/StartupRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/StripRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/WindowsSavers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/WindowsSaverRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/XAnswersTest.cpp
)
target_link_libraries(e2e_tests PRIVATE GTest::gtest Qt6::Gui Qt6::DBus SQLiteCpp glim_main PkgConfig::GLIM_XCB)
target_compile_definitions(e2e_tests PRIVATE
  GLIM_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
  GLIM_E2E_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}"
  GLIM_PACKAGE_DIR="${GLIMMERBY_PACKAGE_DIR}"
  GLIM_WINSAVER_DIR="${GLIM_WINSAVER_DIR}")
add_dependencies(e2e_tests glimmerby glimmerby-install glimmerby-idle glimmerby-settings starfield glimmerby-hack glimmerby-select
  glimmerby-help e2e-desktop-window glim-winsavers)

# Another program's window on the desktop, for the runs to cover.
add_executable(e2e-desktop-window ${CMAKE_CURRENT_LIST_DIR}/e2e/DesktopWindowMain.cpp)
target_link_libraries(e2e-desktop-window PRIVATE Qt6::Gui)

# The runs in five parts, each with its own Xvfb, so that they can run side
# by side: the idle watcher's, which wait through its time-outs, the run on
# the desktop's kinds of screens, the configuration dialog's, the Windows
# savers' through wine, and the rest.
set(GLIM_E2E_DESKTOP_RUNS "RunOn/*:SaverRun.AMonitorAdded*")
set(GLIM_E2E_IDLE_RUNS "IdleRun.*:IdleFirstUse.*:LeftCoverRun.*")
set(GLIM_E2E_CONFIG_RUNS "Desktop/Config*")
set(GLIM_E2E_SYSTEM_SAVER_RUNS "SystemSaverRun.*:LogindRun.*")
set(GLIM_E2E_SCREEN_SAVER_RUNS "Desktop/ScreenSaverWindowRun.*")
set(GLIM_E2E_WINE_RUNS "Wine/*:WindowsSaver*")
add_test(NAME e2e_tests COMMAND e2e_tests
  --gtest_filter=-PackageRun.*:${GLIM_E2E_IDLE_RUNS}:${GLIM_E2E_DESKTOP_RUNS}:${GLIM_E2E_CONFIG_RUNS}:${GLIM_E2E_SYSTEM_SAVER_RUNS}:${GLIM_E2E_SCREEN_SAVER_RUNS}:${GLIM_E2E_WINE_RUNS})
add_test(NAME e2e_idle_tests COMMAND e2e_tests --gtest_filter=${GLIM_E2E_IDLE_RUNS})
add_test(NAME e2e_desktop_tests COMMAND e2e_tests --gtest_filter=${GLIM_E2E_DESKTOP_RUNS})
add_test(NAME e2e_config_tests COMMAND e2e_tests --gtest_filter=${GLIM_E2E_CONFIG_RUNS})
add_test(NAME e2e_system_saver_tests COMMAND e2e_tests --gtest_filter=${GLIM_E2E_SYSTEM_SAVER_RUNS})
add_test(NAME e2e_screen_saver_tests COMMAND e2e_tests --gtest_filter=${GLIM_E2E_SCREEN_SAVER_RUNS})
add_test(NAME e2e_wine_tests COMMAND e2e_tests --gtest_filter=${GLIM_E2E_WINE_RUNS})
# Real time passes in these runs; a slow machine gets room, a hang still ends.
set_tests_properties(e2e_tests e2e_idle_tests e2e_desktop_tests e2e_config_tests e2e_system_saver_tests
  e2e_screen_saver_tests e2e_wine_tests
  PROPERTIES TIMEOUT 600)

# The Debian package: built by CPack into build/package, checked by lintian,
# and installed into the machine with dpkg, run and removed again; its idle
# watcher unit is checked by systemd-analyze. The install
# needs root and changes the machine while it runs; it skips when not root.
add_test(NAME package_build
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB -B ${GLIMMERBY_PACKAGE_DIR} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
add_test(NAME package_lintian COMMAND ${CMAKE_CURRENT_LIST_DIR}/package/lintian.sh ${GLIMMERBY_PACKAGE_DIR})
add_test(NAME package_install COMMAND e2e_tests --gtest_filter=PackageRun.*)
add_test(NAME package_unit COMMAND ${CMAKE_CURRENT_LIST_DIR}/package/unit.sh ${CMAKE_BINARY_DIR}/packaging/glimmerby-idle.service)
set_tests_properties(package_unit PROPERTIES LABELS package SKIP_RETURN_CODE 77)
set_tests_properties(package_build PROPERTIES FIXTURES_SETUP glimmerby_package LABELS package TIMEOUT 300)
set_tests_properties(package_lintian PROPERTIES FIXTURES_REQUIRED glimmerby_package LABELS package TIMEOUT 300
  SKIP_RETURN_CODE 77)
set_tests_properties(package_install PROPERTIES FIXTURES_REQUIRED glimmerby_package LABELS "package;root;changes-machine"
  RESOURCE_LOCK dpkg TIMEOUT 300)
