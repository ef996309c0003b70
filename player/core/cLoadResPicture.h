#pragma once
// Turns a picture held among the player's resources into a picture object by way of a temporary
// "LRP" file, which every call creates and deletes again, on success and on failure alike.
#include <span>
#include <string>
#include <string_view>

#include "Esito.h"
#include "Immagine.h"

namespace mq {

// The running program's file name without its extension ("Puzzle").
std::string NomeProgramma();

// A failure of the loader carries a number (the system's error number, or 326 for a resource
// the player does not have, 481 for data that are no picture, 7 for memory), a description
// (its text) and the source that reports it (its origine: "Puzzle.cLoadResPicture",
// "Puzzle.cAniCursor").
class cLoadResPicture {
 public:
  virtual ~cLoadResPicture() = default;
  // The picture of the resource (id, type), e.g. (310, "CUSTOM") for the background texture,
  // into `immagine`; JPEG, GIF and BMP data are accepted. Any failure has the source
  // "<program>.cLoadResPicture" and leaves `immagine` as it was.
  Esito LoadResPicture(int id, std::string_view type, Immagine& immagine);

 protected:
  // The resource's bytes; empty when the player has no such resource.
  virtual std::span<const unsigned char> DatiRisorsa(int id, std::string_view type);
  // $TMPDIR, else /tmp, with a trailing "/"; "" when it is too long for a path.
  static std::string TempFolder();
  // Creates a new empty file whose name starts with prefix in folder (the temporary folder when
  // folder is empty) and puts its full name in `nome`. When it cannot: a failure with number
  // code|10000, the system's text for the code and the source "<program>.cAniCursor".
  static Esito TempFileName(std::string_view prefix, std::string folder, std::string& nome);
  // The system's text for an error number.
  static std::string SystemErrorText(int code);
  // Deletes the file; every failure is ignored.
  static void DeleteTempFile(const std::string& path);
};

}  // namespace mq
