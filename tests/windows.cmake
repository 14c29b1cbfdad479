# SPDX-License-Identifier: GPL-3.0-or-later
glim_test(main_tests
  SOURCES
    main/CaptionFitTest.cpp
    main/CheckInstallTest.cpp
    main/DataDiskFaultTest.cpp
    main/InputWatchTest.cpp
    main/LoadSettingsTest.cpp
    main/PasswordTest.cpp
    main/PlumbingTest.cpp
    main/ResumeTest.cpp
    main/StartupTest.cpp
    main/SourceRulesTest.cpp
  LIBS glim_saver glim_config glim_module_windows)
target_compile_definitions(main_tests PRIVATE GLIM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

glim_test(saver_tests
  SOURCES
    saver/BannerScrollTest.cpp
    saver/BannerSequenceTest.cpp
    saver/BannerTextTest.cpp
    saver/BlankFormTest.cpp
    saver/FeatureTest.cpp
    saver/LockTest.cpp
    saver/MonitorsTest.cpp
    saver/PassTest.cpp
    saver/PassWaitTest.cpp
    saver/RunClipboardTest.cpp
  LIBS glim_saver)
