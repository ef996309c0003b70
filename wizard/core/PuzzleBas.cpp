#include "PuzzleBas.h"

#include <strings.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "File.h"
#include "Sistema.h"
#include "Utf8.h"

namespace mq {

std::string EstraiNomeFile(std::string_view s) {
  const auto i = s.find_last_of(Separatori());
  return std::string(i == std::string_view::npos ? s : s.substr(i + 1));
}

std::string TogliBarra(std::string_view s) {
  if (!s.empty() && Separatori().find(s.back()) != std::string_view::npos) s.remove_suffix(1);
  return std::string(s);
}

std::string EstraiEstensione(std::string_view s) {
  const auto i = s.rfind('.');
  return std::string(i == std::string_view::npos ? s : s.substr(i));
}

namespace {

bool FinisceCon(const std::string& nome, std::string_view estensione) {
  return nome.size() >= estensione.size() &&
         strcasecmp(nome.c_str() + nome.size() - estensione.size(), std::string(estensione).c_str()) == 0;
}

}  // namespace

std::string ConEstensione(std::string nome, std::string_view estensione) {
  if (!FinisceCon(nome, estensione)) nome += estensione;
  return nome;
}

std::string SenzaEstensione(std::string nome, std::string_view estensione) {
  if (FinisceCon(nome, estensione)) nome.resize(nome.size() - estensione.size());
  return nome;
}

namespace {

// Upper case of one code point, by the system's tables; where it has none, the Latin letters
// of Western European names still are.
char32_t MaiuscoloDi(char32_t c) {
  if (char32_t m = 0; MaiuscoloDelSistema(c, m)) return m;
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ, not ÷
  if (c == 0xFF) return 0x178;                               // ÿ
  if (c >= 0x100 && c <= 0x137 && c % 2 == 1 && c != 0x131) return c - 1;
  if (c >= 0x139 && c <= 0x148 && c % 2 == 0) return c - 1;
  if (c >= 0x14A && c <= 0x177 && c % 2 == 1) return c - 1;
  if (c >= 0x179 && c <= 0x17E && c % 2 == 0) return c - 1;
  return c;
}

void AggiungiUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string Maiuscolo(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char32_t c = 0;
    const std::size_t n = DecodificaUtf8(reinterpret_cast<const unsigned char*>(s.data()) + i, s.size() - i, c);
    if (n == 0) {
      r += s[i++];
      continue;
    }
    AggiungiUtf8(r, MaiuscoloDi(c));
    i += n;
  }
  return r;
}

std::string CartellaTemp() {
  // The folder has always been asked for in a 255-character buffer; a longer one
  // cannot be used to build names, so there is none.
  char d[255];
  return CartellaTemporanea(d, sizeof d) ? d : "";
}

std::string CartellaProgramma() {
  char d[PATH_MAX];
  CartellaPropria(d, sizeof d);
  return d;
}

namespace {

// "*.bmp" -> "*.[bB][mM][pP]"; characters that are not letters stay as they are.
std::string SenzaMaiuscole(std::string_view modello) {
  std::string r;
  for (const char c : modello) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) {
      r += '[';
      r += static_cast<char>(u | 0x20);
      r += static_cast<char>(u & ~0x20);
      r += ']';
    } else {
      r += c;
    }
  }
  return r;
}

}  // namespace

std::string FiltroSceltaFile(std::string_view filtro, bool senzaMaiuscole) {
  std::string r;
  std::size_t pos = 0;
  while (pos < filtro.size()) {
    auto bar = filtro.find('|', pos);
    if (bar == std::string_view::npos) break;
    std::string_view descrizione = filtro.substr(pos, bar - pos);
    // The chooser shows the patterns in brackets after the description by itself, and
    // the desktop dialog reads them from the first bracket: drop the ones written in.
    if (const auto a = descrizione.find(" ("); a != std::string_view::npos && descrizione.back() == ')')
      descrizione = descrizione.substr(0, a);
    auto fine = filtro.find('|', bar + 1);
    if (fine == std::string_view::npos) fine = filtro.size();
    const std::string_view modelli = filtro.substr(bar + 1, fine - bar - 1);
    pos = fine + 1;

    // Each pattern "*.ext" becomes one alternative of "*.{...}"; any other form is kept
    // as a pattern of its own.
    std::string alternative;
    std::string altri;
    std::size_t a = 0;
    while (a <= modelli.size()) {
      auto b = modelli.find(';', a);
      if (b == std::string_view::npos) b = modelli.size();
      const std::string_view m = modelli.substr(a, b - a);
      a = b + 1;
      if (m.empty()) continue;
      if (m.size() > 2 && m.substr(0, 2) == "*." && m.find_first_of("*?[{", 2) == std::string_view::npos) {
        if (!alternative.empty()) alternative += ',';
        alternative += senzaMaiuscole ? SenzaMaiuscole(m.substr(2)) : std::string(m.substr(2));
      } else {
        if (!altri.empty()) altri += '\t';
        altri += m;
      }
    }
    if (!r.empty()) r += '\n';
    r += descrizione;
    if (!alternative.empty()) {
      r += "\t*.{";
      r += alternative;
      r += '}';
    }
    if (!altri.empty()) {
      r += '\t';
      r += altri;
    }
  }
  return r;
}

int LarghezzaUtile(int larghezza) {
  const int vecchio = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const int r = static_cast<int>(std::nearbyint(larghezza * 0.97));
  std::fesetround(vecchio);
  return r;
}

namespace {

bool Continuazione(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string AccorciaPercorso(std::string_view testo, double larghezza,
                             const std::function<double(std::string_view)>& misura) {
  if (misura(testo) <= larghezza) return std::string(testo);
  static constexpr std::string_view kPuntini = "...";
  const auto barra = testo.find_last_of(Separatori());
  const std::string_view testa = barra == std::string_view::npos ? std::string_view{} : testo.substr(0, barra);
  const std::string_view coda = barra == std::string_view::npos ? testo : testo.substr(barra);

  // Keep the whole last part and as much of the beginning as fits.
  for (std::size_t k = testa.size() + 1; k-- > 0;) {
    if (k < testa.size() && Continuazione(testa[k])) continue;
    std::string c(testa.substr(0, k));
    c += kPuntini;
    c += coda;
    if (misura(c) <= larghezza) return c;
  }
  // Not even the last part fits: keep as much of its end as possible.
  for (std::size_t j = 1; j <= coda.size(); ++j) {
    if (j < coda.size() && Continuazione(coda[j])) continue;
    std::string c(kPuntini);
    c += coda.substr(j);
    if (misura(c) <= larghezza) return c;
  }
  return std::string(kPuntini);
}

}  // namespace mq
