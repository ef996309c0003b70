// File.h on Windows: the C runtime's descriptors over files opened by their UTF-16 names, so that
// a name with accents (UTF-8 everywhere in the programs) reaches the file system as it is.
#define _CRT_RAND_S  // rand_s, the system's random numbers
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "File.h"
#include "Utf16.h"

namespace mq {

namespace {

// Positions the descriptor for a read or write at `pos` (kQui: where it is).
bool Posiziona(int fd, off_t pos) { return pos == kQui || ::_lseeki64(fd, pos, SEEK_SET) >= 0; }

}  // namespace

int ApriLettura(const char* percorso) {
  wchar_t nome[kMassimoPercorso];
  if (!Largo(percorso, nome, kMassimoPercorso)) return errno = ENAMETOOLONG, -1;
  int fd = -1;
  return ::_wsopen_s(&fd, nome, _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0) == 0 ? fd : -1;
}

int ApriPerScrivere(const char* percorso) {
  wchar_t nome[kMassimoPercorso];
  if (!Largo(percorso, nome, kMassimoPercorso)) return errno = ENAMETOOLONG, -1;
  int fd = -1;
  return ::_wsopen_s(&fd, nome, _O_WRONLY | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0) == 0 ? fd : -1;
}

// Replaces the last six characters of `modello` in place with random letters and digits, so on
// success `modello` holds the name of the file made, for example "a.txt.XXXXXX" becoming
// "a.txt.k3f9z0". A clash (EEXIST) draws new letters, up to 100 times; any other failure stops at
// once with the open's errno.
int CreaUnico(char* modello) {
  const std::size_t k = std::strlen(modello);
  if (k < 6) return errno = EINVAL, -1;
  static constexpr char kLettere[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int tentativo = 0; tentativo < 100; ++tentativo) {
    for (std::size_t i = k - 6; i < k; ++i) {
      unsigned int caso = 0;
      ::rand_s(&caso);
      // sizeof kLettere - 1 is 36: the terminating NUL is never drawn.
      modello[i] = kLettere[caso % (sizeof kLettere - 1)];
    }
    wchar_t nome[kMassimoPercorso];
    if (!Largo(modello, nome, kMassimoPercorso)) return errno = ENAMETOOLONG, -1;
    // Made exclusively: a file of that name already there is never opened.
    int fd = -1;
    if (::_wsopen_s(&fd, nome, _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _SH_DENYNO,
                    _S_IREAD | _S_IWRITE) == 0)
      return fd;
    if (errno != EEXIST) return -1;
  }
  // All 100 names drawn were taken.
  return errno = EEXIST, -1;
}

bool Rimuovi(const char* percorso) {
  wchar_t nome[kMassimoPercorso];
  if (!Largo(percorso, nome, kMassimoPercorso)) return errno = ENAMETOOLONG, false;
  if (::DeleteFileW(nome)) return true;
  // Any failure other than a missing file is reported as EACCES.
  errno = ::GetLastError() == ERROR_FILE_NOT_FOUND ? ENOENT : EACCES;
  return false;
}

// Reads in pieces of at most 2^30 bytes, since _read takes an unsigned count and returns an int.
// The end of the file stops the loop and still returns true with `letti` below `n`; LeggiTutto
// turns that short count into EIO. On a failed read `letti` keeps what came before it.
bool Leggi(int fd, void* buf, std::size_t n, std::size_t& letti, off_t pos) {
  auto* p = static_cast<unsigned char*>(buf);
  letti = 0;
  if (!Posiziona(fd, pos)) return false;
  while (letti < n) {
    const unsigned parte = static_cast<unsigned>(n - letti > 1u << 30 ? 1u << 30 : n - letti);
    const int r = ::_read(fd, p + letti, parte);
    if (r < 0) return false;
    if (r == 0) break;
    letti += static_cast<std::size_t>(r);
  }
  return true;
}

// On success `st` is the fstat of the open file. On failure it is zeroed, except that a folder
// gets S_IFDIR. A folder reports EISDIR only under SoloFileOrdinario; otherwise errno stays as the
// open left it.
int ApriSenzaAttesa(const char* percorso, struct stat& st, Ammesso ammesso) {
  // Windows has no named pipes among a folder's files: an open does not wait.
  st = {};
  const int fd = ApriLettura(percorso);
  if (fd < 0) {
    // A folder cannot be opened as a file; say so as POSIX would.
    const DWORD a = [&] {
      wchar_t nome[kMassimoPercorso];
      return Largo(percorso, nome, kMassimoPercorso) ? ::GetFileAttributesW(nome) : INVALID_FILE_ATTRIBUTES;
    }();
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) {
      st.st_mode = S_IFDIR;
      errno = ammesso == Ammesso::SoloFileOrdinario ? EISDIR : errno;
    }
    return -1;
  }
  if (::fstat(fd, &st) != 0) {
    // Saved because _close may change errno before it is reported.
    const int e = errno;
    ::_close(fd);
    st = {};
    errno = e;
    return -1;
  }
  if (ammesso == Ammesso::SoloFileOrdinario && !S_ISREG(st.st_mode)) {
    ::_close(fd);
    // A device or other non-regular file is rejected with EINVAL.
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  return fd;
}

bool ScriviTutto(int fd, const void* buf, std::size_t n, off_t pos) {
  const auto* p = static_cast<const unsigned char*>(buf);
  std::size_t fatti = 0;
  if (!Posiziona(fd, pos)) return false;
  while (fatti < n) {
    const unsigned parte = static_cast<unsigned>(n - fatti > 1u << 30 ? 1u << 30 : n - fatti);
    const int r = ::_write(fd, p + fatti, parte);
    if (r < 0) return false;
    // A write of 0 bytes makes no progress, so it fails with EIO rather than looping forever.
    if (r == 0) return errno = EIO, false;
    fatti += static_cast<std::size_t>(r);
  }
  return true;
}

// Keeps errno so that a close during cleanup does not overwrite the error the caller is about to
// report.
Descrittore::~Descrittore() {
  const int e = errno;
  if (fd_ >= 0) ::_close(fd_);
  errno = e;
}

bool Descrittore::Chiudi() {
  // fd_ is cleared before closing, so the destructor never closes the same descriptor again, even
  // when _close fails.
  const int f = fd_;
  fd_ = -1;
  return ::_close(f) == 0;
}

// Makes a unique temporary file next to `percorso`: either `percorso` + "." + six random
// characters, or `prefisso` + six random characters in the same folder. For example,
// "d\\gioco.exe" gives "d\\gioco.exe.k3f9z0", and with prefisso "tmp" it gives "d\\tmpk3f9z0".
// finale_ keeps the destination. nuovo_ is set only once the file exists, so Abbandona deletes
// only a file this object made.
bool FileAccanto::Apri(const char* percorso, const char* prefisso) {
  Abbandona();
  const std::size_t lp = std::strlen(percorso);
  char nome[sizeof nuovo_];
  std::size_t k;
  if (prefisso) {
    const char* barra = std::strrchr(percorso, '/');
    // Whichever separator comes last ends the folder part.
    if (const char* rovescia = std::strrchr(percorso, '\\'); rovescia > barra) barra = rovescia;
    const std::size_t cartella = barra ? static_cast<std::size_t>(barra - percorso) + 1 : 0;
    const std::size_t lpre = std::strlen(prefisso);
    k = cartella + lpre;
    // 7 is room for the six random characters and the NUL.
    if (lp >= sizeof finale_ || k + 7 > sizeof nome) return errno = ENAMETOOLONG, false;
    std::memcpy(nome, percorso, cartella);
    std::memcpy(nome + cartella, prefisso, lpre);
  } else {
    k = lp + 1;
    if (lp >= sizeof finale_ || k + 7 > sizeof nome) return errno = ENAMETOOLONG, false;
    std::memcpy(nome, percorso, lp);
    nome[lp] = '.';
  }
  // A path without a folder plus an empty prefix leaves nothing before the random characters.
  if (nome[0] == '\0') return errno = ENOENT, false;
  std::memcpy(finale_, percorso, lp + 1);
  std::memcpy(nome + k, "XXXXXX", 7);
  fd_ = CreaUnico(nome);
  if (fd_ < 0) return false;
  std::memcpy(nuovo_, nome, k + 7);
  return true;
}

bool FileAccanto::Concludi(mode_t) {
  // Windows keeps no execute permission: a program is known by its name.
  if (fd_ < 0) return errno = EBADF, false;
  // The data are flushed to disk and the file closed before the rename. The first failure's errno
  // is the one reported.
  bool ok = ::_commit(fd_) == 0;
  int e = errno;
  if (::_close(fd_) != 0 && ok) ok = false, e = errno;
  fd_ = -1;
  wchar_t da[kMassimoPercorso], a[kMassimoPercorso];
  if (ok && Largo(nuovo_, da, kMassimoPercorso) && Largo(finale_, a, kMassimoPercorso) &&
      ::MoveFileExW(da, a, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    // Cleared so that Abbandona does not delete the file now under its final name.
    nuovo_[0] = '\0';
    return true;
  }
  if (ok) e = ::GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
  Abbandona();
  errno = e;
  return false;
}

void FileAccanto::Abbandona() {
  const int e = errno;
  if (fd_ >= 0) ::_close(fd_);
  fd_ = -1;
  wchar_t largo[kMassimoPercorso];
  if (nuovo_[0] != '\0' && Largo(nuovo_, largo, kMassimoPercorso)) ::DeleteFileW(largo);
  nuovo_[0] = '\0';
  errno = e;
}

// Returns 0 on failure. A count above MAX_PATH + 1 is the size the call would need, not a path it
// wrote.
std::size_t CartellaTemporanea(char* buf, std::size_t n) {
  wchar_t largo[MAX_PATH + 2];
  const DWORD k = ::GetTempPathW(MAX_PATH + 2, largo);  // with its trailing '\'
  if (k == 0 || k > MAX_PATH + 1) return 0;
  return Stretto(largo, buf, n);
}

std::size_t PercorsoProprio(char* buf, std::size_t n) {
  wchar_t largo[kMassimoPercorso];
  const DWORD k = ::GetModuleFileNameW(nullptr, largo, kMassimoPercorso);
  // A result equal to the buffer size means the path was cut short.
  if (k == 0 || k >= kMassimoPercorso) return 0;
  return Stretto(largo, buf, n);
}

std::size_t CartellaPropria(char* buf, std::size_t n) {
  const std::size_t k = PercorsoProprio(buf, n);
  // Cuts the path in place at its last backslash. With no path or no backslash, the result is ".".
  char* barra = k > 0 ? std::strrchr(buf, '\\') : nullptr;
  if (!barra) {
    std::memcpy(buf, ".", 2);
    return 1;
  }
  *barra = '\0';
  return static_cast<std::size_t>(barra - buf);
}

}  // namespace mq
