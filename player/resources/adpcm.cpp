// Build tool: encodes the player's sounds (8- or 16-bit mono PCM WAV files) as IMA ADPCM WAV
// files (core/Adpcm.h), which the player carries and decodes when it plays them.
//   mq_adpcm <output folder> <sound.wav>...
// writes <output folder>/<sound>.wav for each.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Adpcm.h"
#include "File.h"
#include "Wav.h"

namespace {

bool Converti(const std::string& wav, const std::string& uscita) {
  std::ifstream in(wav, std::ios::binary);
  const std::vector<unsigned char> immagine{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto pcm = mq::LeggiWav(immagine);
  const auto adpcm = pcm ? mq::WavAdpcm(*pcm) : std::vector<unsigned char>{};
  if (adpcm.empty()) {
    std::fprintf(stderr, "mq_adpcm: %s: not a mono PCM WAV file of 8 or 16 bits\n", wav.c_str());
    return false;
  }
  if (!mq::ScriviFile(uscita.c_str(), adpcm.data(), adpcm.size(), 0644)) {
    std::perror(("mq_adpcm: " + uscita).c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: mq_adpcm <output folder> <sound.wav>...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    const std::string percorso = argv[i];
    if (!Converti(percorso, std::string(argv[1]) + "/" + percorso.substr(percorso.rfind('/') + 1))) return 1;
  }
  return 0;
}
