# SPDX-License-Identifier: GPL-3.0-or-later
# Windows screen savers for the tests, built by mingw-w64 when the cross
# compilers are there: one that paints a known colour and ends on input (32-
# and 64-bit), one with its own settings dialog, one that crashes at start,
# one that shows an error box at start.
set(GLIM_WINSAVER_DIR ${CMAKE_BINARY_DIR}/winsaver CACHE INTERNAL "where the test savers are built")
set(GLIM_WINSAVERS "")
set(GLIM_WINSAVER_SOURCE ${CMAKE_CURRENT_LIST_DIR}/winsaver/Saver.c)
set(GLIM_WINSAVER_RC ${CMAKE_CURRENT_LIST_DIR}/winsaver/Saver.rc)

function(glim_winsaver file triplet kind description)
  find_program(GLIM_${triplet}_GCC ${triplet}-gcc)
  find_program(GLIM_${triplet}_WINDRES ${triplet}-windres)
  if(NOT GLIM_${triplet}_GCC OR NOT GLIM_${triplet}_WINDRES)
    return()
  endif()
  set(out ${GLIM_WINSAVER_DIR}/${file})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GLIM_WINSAVER_DIR}
    COMMAND ${GLIM_${triplet}_WINDRES} "-DSAVER_DESCRIPTION=\\\"${description}\\\"" ${GLIM_WINSAVER_RC}
            -O coff -o ${out}.res
    COMMAND ${GLIM_${triplet}_GCC} -O2 -mwindows -DSAVER_KIND=${kind} ${GLIM_WINSAVER_SOURCE} ${out}.res -o ${out}
    DEPENDS ${GLIM_WINSAVER_SOURCE} ${GLIM_WINSAVER_RC}
    VERBATIM)
  set(GLIM_WINSAVERS ${GLIM_WINSAVERS} ${out} PARENT_SCOPE)
endfunction()

glim_winsaver(WINCOLOR.SCR i686-w64-mingw32 1 "Known Colour")
glim_winsaver(WINCOL64.SCR x86_64-w64-mingw32 1 "Known Colour 64")
glim_winsaver(WINSETUP.SCR i686-w64-mingw32 2 "Settings Saver")
glim_winsaver(WINCRASH.SCR i686-w64-mingw32 3 "Crashing Saver")
glim_winsaver(WINBOX.SCR i686-w64-mingw32 4 "Broken Saver")
add_custom_target(glim-winsavers ALL DEPENDS ${GLIM_WINSAVERS})
target_compile_definitions(platform_core_tests PRIVATE GLIM_WINSAVER_DIR="${GLIM_WINSAVER_DIR}")
add_dependencies(platform_core_tests glim-winsavers)
