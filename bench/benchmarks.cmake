# SPDX-License-Identifier: GPL-3.0-or-later
add_executable(quote_draw_bench quote_draw_bench.cpp BenchDrive.cpp)
target_link_libraries(quote_draw_bench PRIVATE glim_store benchmark::benchmark)

add_executable(messages_bench messages_bench.cpp BenchDrive.cpp WidgetsMain.cpp)
target_link_libraries(messages_bench PRIVATE glim_messages glim_platform_fakes benchmark::benchmark)

add_executable(password_bench password_bench.cpp)
target_link_libraries(password_bench PRIVATE glim_main benchmark::benchmark)

add_executable(saver_list_bench saver_list_bench.cpp BenchDrive.cpp WidgetsMain.cpp)
target_link_libraries(saver_list_bench PRIVATE glim_config benchmark::benchmark)

add_executable(quote_editor_bench quote_editor_bench.cpp BenchDrive.cpp WidgetsMain.cpp)
target_link_libraries(quote_editor_bench PRIVATE glim_config glim_saver glim_messages glim_platform_fakes
  benchmark::benchmark)
