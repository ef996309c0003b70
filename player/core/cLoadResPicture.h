#pragma once
// Turns a picture held among the player's resources into a picture object by way of a temporary
// "LRP" file, which every call creates and deletes again, on success and on failure alike.
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Immagine.h"

namespace mq {

// An error with a number, a description and the source that raised it
// ("Puzzle.cLoadResPicture", "Puzzle.cAniCursor").
class ErroreRisorsa : public std::runtime_error {
 public:
  ErroreRisorsa(int numero, std::string descrizione, std::string origine);
  int numero() const { return numero_; }
  const std::string& descrizione() const { return descrizione_; }
  const std::string& origine() const { return origine_; }

 private:
  int numero_;
  std::string descrizione_, origine_;
};

// The running program's file name without its extension ("Puzzle").
std::string NomeProgramma();

class cLoadResPicture {
 public:
  virtual ~cLoadResPicture() = default;
  // The picture of the resource (id, type), e.g. (310, "CUSTOM") for the background texture;
  // JPEG, GIF and BMP data are accepted. Throws ErroreRisorsa with source
  // "<program>.cLoadResPicture" on any failure.
  Immagine LoadResPicture(int id, std::string_view type);

 protected:
  // The resource's bytes; empty when the player has no such resource.
  virtual std::span<const unsigned char> DatiRisorsa(int id, std::string_view type);
  // $TMPDIR, else /tmp, with a trailing "/"; "" when it is too long for a path.
  static std::string TempFolder();
  // Creates a new empty file whose name starts with prefix in folder (the temporary folder when
  // folder is empty) and returns its full name. Throws ErroreRisorsa with number code|10000 and
  // source "<program>.cAniCursor" when it cannot.
  static std::string TempFileName(std::string_view prefix, std::string folder);
  // The system's text for an error number.
  static std::string SystemErrorText(int code);
  // Deletes the file; every failure is ignored.
  static void DeleteTempFile(const std::string& path);
};

}  // namespace mq
