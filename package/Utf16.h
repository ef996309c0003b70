#pragma once
// UTF-8 (every name and text in the programs) to and from UTF-16 (every Windows call), into the
// caller's buffers: nothing allocates, so the stub can use it. Windows only.
#include <cstddef>

namespace mq {

// The longest path the programs hand to Windows, in UTF-16 units with its NUL.
inline constexpr std::size_t kMassimoPercorso = 32768;

// `s` into `d` of `n` units; false when it does not fit or is not UTF-8.
bool Largo(const char* s, wchar_t* d, std::size_t n);
// `s` into `d` of `n` bytes; its length, or 0 when it does not fit.
std::size_t Stretto(const wchar_t* s, char* d, std::size_t n);

}  // namespace mq
