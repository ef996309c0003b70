#include "LettureAnteprima.h"

#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace mq {

// What the window's thread and the readers share; a reader keeps it alive as long as it runs.
struct LettureAnteprima::Stato {
  std::mutex m;
  std::function<void()> avvisa;
  unsigned corrente = 0;  // the newest choice
  bool attesa = false;    // its last result is not taken yet
  bool chiuso = false;    // the window is gone
  std::vector<Anteprima> pronte;

  bool Corrente(unsigned scelta) {
    const std::lock_guard<std::mutex> l(m);
    return !chiuso && scelta == corrente;
  }
  // Hands the result on unless it is stale; whether the reader should go on.
  bool Consegna(Anteprima a) {
    const std::lock_guard<std::mutex> l(m);
    if (chiuso || a.scelta != corrente) return false;
    pronte.push_back(std::move(a));
    avvisa();
    return true;
  }
};

LettureAnteprima::LettureAnteprima(std::function<void()> avvisa) : stato_(std::make_shared<Stato>()) {
  stato_->avvisa = std::move(avvisa);
}

LettureAnteprima::~LettureAnteprima() {
  const std::lock_guard<std::mutex> l(stato_->m);
  stato_->chiuso = true;
  stato_->pronte.clear();
}

unsigned LettureAnteprima::Avvia(const std::string& percorso) {
  unsigned scelta = 0;
  {
    const std::lock_guard<std::mutex> l(stato_->m);
    scelta = ++stato_->corrente;
    stato_->attesa = true;
    stato_->pronte.clear();
  }
  auto lavoro = [stato = stato_, scelta, percorso] {
    auto letta = std::make_unique<ImmagineScelta>(percorso);
    // The thumbnail first: only the file's first bytes are read for it.
    Anteprima prima{scelta, letta->Miniatura(), nullptr};
    if (prima.miniatura.w > 0 && !stato->Consegna(std::move(prima))) return;
    if (!stato->Corrente(scelta)) return;
    letta->AdattaPredefinita();
    stato->Consegna({scelta, Immagine(), std::move(letta)});
  };
  try {
    std::thread(lavoro).detach();
  } catch (const std::system_error&) {
    lavoro();  // no thread to be had: read here, as the window did before
  }
  return scelta;
}

void LettureAnteprima::Annulla() {
  const std::lock_guard<std::mutex> l(stato_->m);
  ++stato_->corrente;
  stato_->attesa = false;
  stato_->pronte.clear();
}

std::vector<Anteprima> LettureAnteprima::Prendi() {
  const std::lock_guard<std::mutex> l(stato_->m);
  std::vector<Anteprima> r = std::move(stato_->pronte);
  stato_->pronte.clear();
  for (const Anteprima& a : r)
    if (a.immagine) stato_->attesa = false;
  return r;
}

bool LettureAnteprima::InAttesa() const {
  const std::lock_guard<std::mutex> l(stato_->m);
  return stato_->attesa;
}

}  // namespace mq
