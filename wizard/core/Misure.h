// The wizard window's arithmetic, apart from its widgets: what the size display shows, and
// how a control grows when the desktop's face is wider than the one the page was drawn for.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mq {

// The size display: the total of the files the command will write and, when a web page or the
// puzzle for the other system (Sistema.h) goes with the puzzle, a tool tip that tells them apart ("" without).
struct TestiGrandezza {
  std::string etichetta;
  std::string suggerimento;
  bool operator==(const TestiGrandezza&) const = default;
};

// The length of a puzzle file: the payload, the picture's header and its entry.
std::uint64_t LunghezzaPuzzle(std::uint64_t carico, std::uint64_t voce);

// `puzzle`, `pagina` (0: no page) and `altro` (0: no puzzle for the other system) in bytes,
// written with `separatore` between thousands.
TestiGrandezza TestiGrandezze(std::uint64_t puzzle, std::uint64_t pagina, std::string_view separatore,
                              std::uint64_t altro = 0);

// The closing message of a create run: the files written (as the window shows them, upper
// case), the puzzle first.
std::string MessaggioCreati(const std::vector<std::string>& nomi);

// A control's place along one axis.
struct Tratto {
  int inizio;
  int lunghezza;
  bool operator==(const Tratto&) const = default;
};

// A control that needs `serve` pixels grows to its left, keeping its right end; one that is
// long enough stays as it is.
Tratto AllargaASinistra(Tratto t, int serve);

}  // namespace mq
