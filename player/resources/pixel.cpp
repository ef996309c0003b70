// Build tool: turns PNG pictures into the player's raw pixel files (core/Pixel.h), so that the
// player itself needs no PNG reader.
//   mq_pixel <output folder> <picture.png>...
// writes <output folder>/<picture>.pixel for each, the pixels as a PNG reader gives them:
// palette and grey expanded to red, green, blue; an alpha channel where the PNG has transparency.
#include "Pixel.h"

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "File.h"

namespace {

bool Converti(const std::string& png, const std::string& uscita) {
  png_image im{};
  im.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&im, png.c_str())) {
    std::fprintf(stderr, "mq_pixel: %s: %s\n", png.c_str(), im.message);
    return false;
  }
  const bool alfa = (im.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  im.format = alfa ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  std::vector<unsigned char> pixel(PNG_IMAGE_SIZE(im));
  if (!png_image_finish_read(&im, nullptr, pixel.data(), 0, nullptr)) {
    std::fprintf(stderr, "mq_pixel: %s: %s\n", png.c_str(), im.message);
    png_image_free(&im);
    return false;
  }
  const auto file = mq::CodificaPixel(static_cast<int>(im.width), static_cast<int>(im.height), alfa ? 4 : 3, pixel);
  if (!mq::ScriviFile(uscita.c_str(), file.data(), file.size(), 0644)) {
    std::perror(("mq_pixel: " + uscita).c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: mq_pixel <output folder> <picture.png>...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    std::string nome = argv[i];
    nome = nome.substr(nome.rfind('/') + 1);
    nome = nome.substr(0, nome.rfind('.'));
    if (!Converti(argv[i], std::string(argv[1]) + "/" + nome + ".pixel")) return 1;
  }
  return 0;
}
