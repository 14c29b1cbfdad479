# SPDX-License-Identifier: GPL-3.0-or-later
# The window base, timers, twips and the desktop services, on Qt's offscreen
# platform.
glim_test(platform_ui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/platform_ui/ClassicLookTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_ui/ControlsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_ui/DataControlTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_ui/DispatchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_ui/FormControlsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_ui/FormGeometryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_ui/ListBoxTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_ui/FormInputTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_ui/FormLifecycleTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_ui/PasteRefusalTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_ui/RealServicesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_ui/StackOrderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_ui/TextBoxTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_ui/TimerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_ui/WindowRoleTest.cpp
  LIBS glim_platform_fakes)
