# SPDX-License-Identifier: GPL-3.0-or-later
# A desktop saver's module: start time and the host's own CPU, in a private Xvfb.
# The private X server is the end-to-end tests' own.
add_executable(desktop_saver_start_bench ${CMAKE_CURRENT_LIST_DIR}/desktop_saver_start_bench.cpp
  ${CMAKE_SOURCE_DIR}/tests/e2e/XServer.cpp)
target_link_libraries(desktop_saver_start_bench PRIVATE Qt6::Core PkgConfig::XCB benchmark::benchmark)
target_compile_definitions(desktop_saver_start_bench PRIVATE GLIM_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
add_dependencies(desktop_saver_start_bench glimmerby-install glimmerby-idle glimmerby-hack glimmerby starfield)
