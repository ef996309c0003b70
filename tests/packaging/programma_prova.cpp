// A small program carrying the wizard's P and L fields: copies its own payload into a
// temporary file as the wizard does for a new puzzle, then prints "ok" and the payload's
// length, else the wizard's message, and exits 1.
#include <sys/stat.h>

#include <cstdio>

#include "CostanteBuild.h"
#include "File.h"
#include "Scrittore.h"

int main() {
  std::FILE* f = std::tmpfile();
  if (!f) {
    std::perror("tmpfile");
    return 1;
  }
  const mq::Esito e =
      mq::InserisciDLL(fileno(f), "prova", {mq::kFileProprio, mq::CostanteP(), mq::CostanteL(), std::nullopt});
  struct stat st {};
  if (!e || fstat(fileno(f), &st) != 0) {
    std::printf("%s\n", e.testo().c_str());
    return 1;
  }
  std::printf("ok %lld\n", static_cast<long long>(st.st_size));
  return 0;
}
