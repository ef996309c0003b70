#pragma once
// Numbers that only exist after linking (the stub's own length S, the payload's offset P
// and length in the wizard's file) are held in the program as a fixed-width field behind
// a unique marker. The packaging step finds the marker in the linked file and overwrites
// the field in place, so the file's length does not change. The program reads the field
// through a volatile access, so the compiler cannot fold the placeholder into the code.
//
// A program declares one with, at namespace scope in one source file:
//   MQ_COSTANTE_BUILD(gLunghezzaStub, mq::kMarcatoreS);
// and reads it with LeggiCostante(gLunghezzaStub), which is empty until the build has
// written the field. Whoever reads one still checks it against its own file before
// trusting it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "Esito.h"

namespace mq {

inline constexpr std::size_t kLunghezzaMarcatore = 16;  // 15 characters and a NUL
inline constexpr std::size_t kLunghezzaValore = 12;     // 12 decimal digits, zero-padded

// The field as it lies in the program's data and in its file.
struct CampoCostante {
  char marcatore[kLunghezzaMarcatore];
  char valore[kLunghezzaValore];
};

// The markers: each appears exactly once in the program that holds it.
#define MQ_MARCATORE_S "~MQ~STUB~S~~~~~"   // in Unspool: its own file length S
#define MQ_MARCATORE_P "~MQ~CARICO~P~~~"   // in mosaiquarium: where the payload starts
#define MQ_MARCATORE_L "~MQ~CARICO~L~~~"   // in mosaiquarium: the payload's length
#define MQ_MARCATORE_WP "~MQ~WINDOWS~P~~"  // in mosaiquarium: where the Windows payload starts
#define MQ_MARCATORE_WL "~MQ~WINDOWS~L~~"  // in mosaiquarium: the Windows payload's length

// Defines the field `nome` with the given marker and a placeholder value (not digits).
#define MQ_COSTANTE_BUILD(nome, marcatore) [[gnu::used]] volatile ::mq::CampoCostante nome = {marcatore, "???????????"}

// The value written by the build, or nothing while the field still holds the placeholder.
inline std::optional<std::uint64_t> LeggiCostante(const volatile CampoCostante& c) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < kLunghezzaValore; ++i) {
    const char ch = c.valore[i];
    if (ch < '0' || ch > '9') return std::nullopt;
    v = v * 10 + static_cast<std::uint64_t>(ch - '0');
  }
  return v;
}

// Writes `valore` into the one field behind `marcatore` in the program image `file`.
// False when the marker is missing or appears more than once, or the value does not fit.
bool ScriviCostante(std::span<unsigned char> file, const char* marcatore, std::uint64_t valore);

// The value of the field behind `marcatore` in the image `file`, if present once and set.
std::optional<std::uint64_t> TrovaCostante(std::span<const unsigned char> file, const char* marcatore);

// Checks the payload the build appended to the wizard: the file of `lunghezzaFile` bytes
// (or the part of it before the next payload) must end exactly at P + L, and `carico` (its bytes P to the end) must be
// a stub that carries its own S followed by exactly one entry, the player, ending at the file's end; a player stored
// compressed must expand cleanly. A failure says what does not match; on success `giocatore`, when given, is set to the
// player's length (expanded).
Esito VerificaCarico(std::span<const unsigned char> carico, std::uint64_t lunghezzaFile, std::uint64_t p,
                     std::uint64_t l, std::uint64_t* giocatore = nullptr);

// P and L as the build wrote them into this program (the wizard); nothing while unset.
// Defined together with the two fields, so a program that calls these carries them.
std::optional<std::uint64_t> CostanteP();
std::optional<std::uint64_t> CostanteL();
// The same for the Windows payload, which a wizard may carry after its own.
std::optional<std::uint64_t> CostanteWP();
std::optional<std::uint64_t> CostanteWL();

}  // namespace mq
