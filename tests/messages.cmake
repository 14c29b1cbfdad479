# SPDX-License-Identifier: GPL-3.0-or-later
# The message windows on Qt's offscreen platform, and a message that outlives
# the process that stored it.
add_executable(leave-message-and-die ${CMAKE_CURRENT_LIST_DIR}/messages/LeaveMessageAndDie.cpp)
target_link_libraries(leave-message-and-die PRIVATE glim_saver glim_messages glim_platform_fakes Qt6::Test)

# Another process holding the data file's write lock.
add_executable(hold-write-lock ${CMAKE_CURRENT_LIST_DIR}/messages/HoldWriteLock.cpp)
target_link_libraries(hold-write-lock PRIVATE SQLiteCpp SQLite::SQLite3)

glim_test(messages_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/messages/MessagerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/messages/ReaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/messages/MessageKillTest.cpp
  LIBS glim_saver glim_messages)
target_compile_definitions(messages_tests PRIVATE GLIM_KILL_HELPER="$<TARGET_FILE:leave-message-and-die>"
  GLIM_LOCK_HELPER="$<TARGET_FILE:hold-write-lock>")
add_dependencies(messages_tests leave-message-and-die hold-write-lock)

# The window fixture registers the message windows, so every test that uses it
# links them.
target_link_libraries(main_tests PRIVATE glim_messages)
target_link_libraries(saver_tests PRIVATE glim_messages)
