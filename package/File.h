#pragma once
// Reading and writing files, for the wizard, the player, the packaging step and the stub
// alike: every read and write of a whole buffer, every replacement of a file and every
// look at the temporary folder or at the program's own file goes through here.
//
// Only the C library (and, on Windows, FileWindows.cpp, its own calls): nothing here allocates
// or throws, so the stub can use it (it is compiled again for the stub, see
// unspool/CMakeLists.txt). This is the system-call layer
// and reports as system calls do: every function that fails returns false (or 0) with errno
// set. The libraries above it turn such a failure into an Esito where they call it
// (Esito.h says why the two differ).
#include <sys/stat.h>
#include <sys/types.h>

#include <climits>
#include <cstddef>

namespace mq {

// The program's own file, as the kernel keeps it: it still opens the same file when the
// program was renamed or moved after it started.
inline constexpr const char* kFileProprio = "/proc/self/exe";

// Opens `percorso` (UTF-8) for reading; the descriptor, or -1 with errno set. Not inherited by
// programs started later.
int ApriLettura(const char* percorso);

// Opens the existing file `percorso` for writing, emptied, not through a symbolic link; the
// descriptor, or -1 with errno set.
int ApriPerScrivere(const char* percorso);

// Makes a new file, readable and writable by its owner only, whose name is `modello` with its
// last six characters ("XXXXXX") replaced, as mkstemp does; the descriptor, or -1 with errno set.
int CreaUnico(char* modello);

// Removes the file; false with errno set when it could not.
bool Rimuovi(const char* percorso);

// "At the file's current position" for the functions below that take a position.
inline constexpr off_t kQui = -1;

// Reads until `n` bytes are in `buf` or the file ends; `letti` says how many came. Reads
// at `pos` (leaving the file's position alone) unless `pos` is kQui. Interrupted and
// short reads are taken up again.
bool Leggi(int fd, void* buf, std::size_t n, std::size_t& letti, off_t pos = kQui);

// Reads exactly `n` bytes; a file that ends sooner fails with EIO.
bool LeggiTutto(int fd, void* buf, std::size_t n, off_t pos = kQui);

// Writes all of `n` bytes, taking up interrupted and short writes again; at `pos` unless
// `pos` is kQui.
bool ScriviTutto(int fd, const void* buf, std::size_t n, off_t pos = kQui);

// What ApriSenzaAttesa keeps open.
enum class Ammesso { SoloFileOrdinario, Qualsiasi };

// Opens `percorso` for reading without waiting in the open itself: a named pipe without a
// writer (or a device) in a file's place would otherwise hold the program there for ever.
// `st` describes what was opened. With Ammesso::SoloFileOrdinario anything but a regular file
// is closed again: a folder fails with EISDIR, anything else (a named pipe, a device, a socket)
// with EINVAL, the number Esito::NonOrdinario carries, and `st` still describes it; every other
// failure leaves `st` zeroed, so `st.st_mode != 0` tells a refusal from the open's own errors.
// What is kept is read as usual, each read waiting for its data (a named pipe is read as its
// writer sends). The descriptor, or -1 with errno set.
int ApriSenzaAttesa(const char* percorso, struct stat& st, Ammesso ammesso = Ammesso::SoloFileOrdinario);

// Owns a descriptor and closes it when it goes out of scope, for the paths that already
// failed; a file that was written is closed with Chiudi, which says whether it worked.
class Descrittore {
 public:
  explicit Descrittore(int fd = -1) : fd_(fd) {}
  ~Descrittore();
  Descrittore(const Descrittore&) = delete;
  Descrittore& operator=(const Descrittore&) = delete;

  int fd() const { return fd_; }
  bool Aperto() const { return fd_ >= 0; }
  // Closes the descriptor now; false with errno set when the close reported an error.
  bool Chiudi();

 private:
  int fd_;
};

// A new file written beside the one it is to replace, which takes the old one's place
// only once it is complete: a failure at any step, or the object going out of scope
// before Concludi, removes the new file and leaves the old one as it was.
//
// The new file's name may be read from a signal handler at any time (Nome), so that an
// interrupted program can remove it: it is either empty or the whole name.
class FileAccanto {
 public:
  FileAccanto() = default;
  ~FileAccanto() { Abbandona(); }
  FileAccanto(const FileAccanto&) = delete;
  FileAccanto& operator=(const FileAccanto&) = delete;

  // Makes the new file, readable and writable by its owner only: in the folder of
  // `percorso`, named `prefisso` followed by six random characters, or `percorso`
  // followed by "." and six random characters when `prefisso` is null. ENAMETOOLONG
  // when a name does not fit.
  bool Apri(const char* percorso, const char* prefisso = nullptr);
  int fd() const { return fd_; }
  // The new file's name while it exists; "" otherwise.
  const char* Nome() const { return nuovo_; }
  // Gives the new file the permissions `modo`, flushes it to the disk, closes it and
  // renames it over the old one.
  bool Concludi(mode_t modo);
  // Closes and removes the new file, if there is one.
  void Abbandona();

 private:
  char nuovo_[PATH_MAX] = {};
  char finale_[PATH_MAX] = {};
  int fd_ = -1;
};

// Replaces the file `percorso` by one holding the `n` bytes of `dati`, with permissions
// `modo`, through a FileAccanto.
bool ScriviFile(const char* percorso, const void* dati, std::size_t n, mode_t modo);

// The temporary folder: $TMPDIR, else /tmp, with a trailing '/', into `buf` of `n` bytes.
// Its length, or 0 when it does not fit.
std::size_t CartellaTemporanea(char* buf, std::size_t n);

// The program's own file by its path, into `buf` of `n` bytes. Its length, or 0 when it
// cannot be known or does not fit.
std::size_t PercorsoProprio(char* buf, std::size_t n);

// The folder that holds the program's own file, without a trailing '/' ("/" for the
// root), into `buf` of `n` bytes (at least 2); "." when it cannot be known. Its length.
std::size_t CartellaPropria(char* buf, std::size_t n);

}  // namespace mq
