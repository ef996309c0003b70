#pragma once
// Small pictures and folders made by the tests themselves.
#include <functional>
#include <string>

#include "Costanti.h"

namespace prova {

using Colorazione = std::function<mq::Colore(int x, int y)>;

// A fresh folder under $TMPDIR (else /tmp), removed by the destructor.
struct Cartella {
  Cartella();
  ~Cartella();
  std::string path;
  std::string operator/(const std::string& nome) const { return path + "/" + nome; }
};

void ScriviJpeg(const std::string& path, int w, int h, const Colorazione& c, bool progressivo = false);
void ScriviBmp(const std::string& path, int w, int h, const Colorazione& c, bool dallAlto = false);
// A GIF with a 6x6x6 colour cube palette.
void ScriviGif(const std::string& path, int w, int h, const Colorazione& c, bool interlacciato = false);
void ScriviTesto(const std::string& path, const std::string& contenuto);

}  // namespace prova
