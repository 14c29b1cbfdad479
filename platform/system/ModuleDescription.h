// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts a module description ("SCRNSAVE:Name" and a NUL) into an ELF note of the
// executable. Notes sit in the first page of the file, so a scan of its first
// 65000 bytes finds the description, as the configuration dialog's scan of the
// Windows directory expects. Use once, at namespace scope, in the module's
// entry file.
#define GLIM_MODULE_DESCRIPTION(text)                       \
  __asm__(".pushsection .note.scrnsave,\"a\",@note\n"       \
          ".balign 4\n"                                     \
          ".long 2f - 1f\n"                                 \
          ".long 4f - 3f\n"                                 \
          ".long 1\n"                                       \
          "1: .asciz \"SCRNSAVE\"\n"                        \
          "2: .balign 4\n"                                  \
          "3: .asciz \"" text "\"\n"                        \
          "4: .balign 4\n"                                  \
          ".popsection\n")
