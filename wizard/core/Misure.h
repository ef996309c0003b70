// The wizard window's arithmetic, apart from its widgets: what the size display shows, and
// how a control grows when the desktop's face is wider than the one the page was drawn for.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace mq {

// The size display: the total of the files the command will write and, when a web page or a
// puzzle for Windows goes with the puzzle, a tool tip that tells them apart ("" without).
struct TestiGrandezza {
  std::string etichetta;
  std::string suggerimento;
  bool operator==(const TestiGrandezza&) const = default;
};

// The length of a puzzle file: the payload, the picture's header and its entry.
std::uint64_t LunghezzaPuzzle(std::uint64_t carico, std::uint64_t voce);

// `puzzle`, `pagina` (0: no page) and `windows` (0: no puzzle for Windows) in bytes, written
// with `separatore` between thousands.
TestiGrandezza TestiGrandezze(std::uint64_t puzzle, std::uint64_t pagina, std::string_view separatore,
                              std::uint64_t windows = 0);

// The closing message of a create run: the puzzle `nome` (as the window shows it, upper case),
// and beside it NOME.EXE for Windows and NOME.HTML, the web page, when they were written too.
std::string MessaggioCreati(const std::string& nome, bool perWindows, bool pagina);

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
