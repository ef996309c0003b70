/*
 * Converts NUL-terminated text between UTF-8 and UTF-16 with Windows' own conversions, writing
 * into buffers the caller supplies.
 */
#include "Utf16.h"

#include <windows.h>

namespace mq {

bool Largo(const char* s, wchar_t* d, std::size_t n) {
  const int k = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s, -1, d, static_cast<int>(n));
  return k > 0;
}

std::size_t Stretto(const wchar_t* s, char* d, std::size_t n) {
  const int k = ::WideCharToMultiByte(CP_UTF8, 0, s, -1, d, static_cast<int>(n), nullptr, nullptr);
  // With length -1 the count includes the NUL it writes: "ab" gives 3, so 2 is returned.
  return k > 0 ? static_cast<std::size_t>(k - 1) : 0;
}

}  // namespace mq
