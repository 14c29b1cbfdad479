# End-to-end runs of the real executables in a private Xvfb server. Registered
# with a plain add_test so that listing the tests never starts an X server.
add_executable(e2e_tests
  ${CMAKE_CURRENT_LIST_DIR}/e2e/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/ConfigDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/Desktop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/SaverDrive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/SaverRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/SaverWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/ScreenCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/XServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/Framebuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/DesktopWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/TwoMonitors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/WindowManagerSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/DesktopHelpersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/ConfigDialogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/ConfigWindowsRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/MessageRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/PasswordRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/RandomSaverRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/StartupRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e/StripRunTest.cpp
)
target_link_libraries(e2e_tests PRIVATE GTest::gtest Qt6::Gui SQLiteCpp glim_main)
target_compile_definitions(e2e_tests PRIVATE
  GLIM_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
  GLIM_E2E_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
add_dependencies(e2e_tests glimmerby glimmerby-install starfield glimmerby-select glimmerby-help
  e2e-desktop-window)

# Another program's window on the desktop, for the runs to cover.
add_executable(e2e-desktop-window ${CMAKE_CURRENT_LIST_DIR}/e2e/DesktopWindowMain.cpp)
target_link_libraries(e2e-desktop-window PRIVATE Qt6::Gui)
add_test(NAME e2e_tests COMMAND e2e_tests)
set_tests_properties(e2e_tests PROPERTIES TIMEOUT 300)
