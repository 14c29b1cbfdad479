# SPDX-License-Identifier: GPL-3.0-or-later
# A Windows saver through wine: module start to its first frame with the
# prefix made, and the strip's CPU over it against the saver alone, in a
# private Xvfb. Needs wine and the test savers that mingw-w64 builds.
if(TARGET glim-winsavers)
  add_executable(windows_saver_bench ${CMAKE_CURRENT_LIST_DIR}/windows_saver_bench.cpp
    ${CMAKE_SOURCE_DIR}/tests/e2e/XServer.cpp ${CMAKE_SOURCE_DIR}/tests/e2e/Framebuffer.cpp)
  target_link_libraries(windows_saver_bench PRIVATE glim_platform_core Qt6::Gui SQLiteCpp benchmark::benchmark)
  target_compile_definitions(windows_saver_bench PRIVATE GLIM_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
    GLIM_WINSAVER_DIR="${GLIM_WINSAVER_DIR}")
  add_dependencies(windows_saver_bench glimmerby-install glimmerby glim-winsavers)
endif()
