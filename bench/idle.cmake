# SPDX-License-Identifier: GPL-3.0-or-later
# The idle watcher's benchmarks: helpers for bench/run-idle-bench.sh (its
# memory needs none: bench/run-idle-memory-bench.sh reads /proc).
add_executable(bench-idle-latency ${CMAKE_CURRENT_LIST_DIR}/idle/IdleLatency.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/saver/ScreenPixel.cpp)
target_link_libraries(bench-idle-latency PRIVATE glim_platform_idle PkgConfig::XCB)

# The time from a lock, asked for or before sleep, to the covered screen.
add_executable(bench-lock-latency ${CMAKE_CURRENT_LIST_DIR}/idle/LockLatency.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/saver/ScreenPixel.cpp)
target_link_libraries(bench-lock-latency PRIVATE Qt6::DBus PkgConfig::XCB)
