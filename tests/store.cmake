# SPDX-License-Identifier: GPL-3.0-or-later
glim_test(store_tests
  SOURCES
    store/ConversionTest.cpp
    store/DatabaseTest.cpp
    store/DriveFixtureTest.cpp
    store/FindDataDirTest.cpp
    store/RecordSetTest.cpp
  LIBS glim_store)
