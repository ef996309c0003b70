#pragma once
// Included before everything else when the stub is compiled against musl (see
// CMakeLists.txt). The C++ headers used are the compiler's own, configured for glibc;
// the stub uses only their header-only parts (array, span, string_view, optional), and
// these two names are all that glibc's configuration asks of the C library's headers.
#define __GLIBC_PREREQ(major, minor) 0
#include <locale.h>
typedef locale_t __locale_t;
