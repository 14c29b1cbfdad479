# SPDX-License-Identifier: GPL-3.0-or-later
# The saver's resource benchmark: helpers for bench/run-saver-bench.sh.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
pkg_check_modules(XCB_XTEST REQUIRED IMPORTED_TARGET xcb-xtest)

add_executable(bench-first-frame ${CMAKE_CURRENT_LIST_DIR}/saver/FirstFrame.cpp ${CMAKE_CURRENT_LIST_DIR}/saver/ScreenPixel.cpp)
target_link_libraries(bench-first-frame PRIVATE PkgConfig::XCB)

add_executable(bench-strip-baseline ${CMAKE_CURRENT_LIST_DIR}/saver/StripBaseline.cpp)
target_link_libraries(bench-strip-baseline PRIVATE Qt6::Widgets)

add_executable(bench-set-params ${CMAKE_CURRENT_LIST_DIR}/saver/SetParams.cpp)
target_link_libraries(bench-set-params PRIVATE SQLiteCpp)

add_executable(bench-movement-to-menu ${CMAKE_CURRENT_LIST_DIR}/saver/MovementToMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/saver/Framebuffer.cpp)
target_link_libraries(bench-movement-to-menu PRIVATE PkgConfig::XCB PkgConfig::XCB_XTEST)

add_executable(bench-strip-frames ${CMAKE_CURRENT_LIST_DIR}/saver/StripFrames.cpp ${CMAKE_CURRENT_LIST_DIR}/saver/Framebuffer.cpp)

add_executable(bench-busy-server ${CMAKE_CURRENT_LIST_DIR}/saver/BusyServer.cpp)
target_link_libraries(bench-busy-server PRIVATE PkgConfig::XCB)
