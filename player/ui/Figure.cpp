#include "Figure.h"

#include "Risorse.h"

namespace mq {

std::unique_ptr<Fl_PNG_Image> FiguraRisorsa(const char* nome) {
  const auto dati = risorse::Trova(nome);
  if (dati.empty()) return nullptr;
  auto f = std::make_unique<Fl_PNG_Image>(nome, dati.data(), static_cast<int>(dati.size()));
  if (f->fail()) return nullptr;
  return f;
}

}  // namespace mq
