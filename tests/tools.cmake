# The tools as they are shipped: the real installer run on temporary drives,
# the sample saver's executable and its window, the module descriptions.
glim_test(tools_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tools/ExecutableRun.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tools/InstallTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tools/ModuleDescriptionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tools/StarfieldTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tools/StarfieldXTest.cpp
    ${CMAKE_SOURCE_DIR}/tools/starfield/StarField.cpp
    ${CMAKE_SOURCE_DIR}/tools/starfield/StarWindow.cpp
  LIBS glim_store Qt6::Widgets
)
add_dependencies(tools_tests glimmerby-install starfield glimmerby glimmerby-select glimmerby-help)
target_compile_definitions(tools_tests PRIVATE GLIM_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
