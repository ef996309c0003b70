// Reading and writing whole buffers through interruptions and short counts, replacing a
// file, the temporary folder, the program's own path, and the UTF-8 decoder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Cartella.h"
#include "File.h"
#include "Utf8.h"

namespace fs = std::filesystem;

namespace {

std::atomic<int> gSegnali{0};
void Conta(int) { ++gSegnali; }

// Interrupts the calling thread with SIGUSR1 again and again while alive. The handler is
// put in place without SA_RESTART, so a read or write the signal lands in returns early:
// with EINTR when nothing was moved yet, else with a short count.
class Interruzioni {
 public:
  Interruzioni() : bersaglio_(pthread_self()) {
    struct sigaction a {};
    a.sa_handler = Conta;
    sigemptyset(&a.sa_mask);
    sigaction(SIGUSR1, &a, &vecchia_);
    gSegnali = 0;
    filo_ = std::thread([this] {
      while (!fine_) {
        pthread_kill(bersaglio_, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  }
  ~Interruzioni() {
    fine_ = true;
    filo_.join();
    sigaction(SIGUSR1, &vecchia_, nullptr);
  }

 private:
  pthread_t bersaglio_;
  struct sigaction vecchia_ {};
  std::atomic<bool> fine_{false};
  std::thread filo_;
};

std::vector<unsigned char> Dati(std::size_t n) {
  std::vector<unsigned char> d(n);
  for (std::size_t i = 0; i < n; ++i) d[i] = static_cast<unsigned char>(i * 131 + i / 251);
  return d;
}

class Cartella : public ::testing::Test {
 protected:
  // What the folder holds, by name.
  std::vector<std::string> Voci() const { return prova::Voci(dir); }
  prova::Cartella cartella;
  const fs::path dir{cartella.path};
};

// A pipe filled or drained a little at a time by another thread, while signals keep
// landing in the test's own reads and writes: every byte arrives once, in order.
TEST(LeggiScrivi, AttraversoInterruzioniEConteggiCorti) {
  const auto dati = Dati(3 << 20);
  {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    std::vector<unsigned char> ricevuti;
    std::thread lettore([&] {
      unsigned char buf[1000];
      for (ssize_t r; (r = read(p[0], buf, sizeof buf)) != 0;)
        if (r > 0) ricevuti.insert(ricevuti.end(), buf, buf + r);
      close(p[0]);
    });
    {
      const Interruzioni interruzioni;
      EXPECT_TRUE(mq::ScriviTutto(p[1], dati.data(), dati.size())) << std::strerror(errno);
    }
    close(p[1]);
    lettore.join();
    EXPECT_GT(gSegnali, 0);
    EXPECT_TRUE(ricevuti == dati);
  }
  {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    std::thread scrittore([&] {
      for (std::size_t i = 0; i < dati.size(); i += 1000) {
        const std::size_t k = std::min<std::size_t>(1000, dati.size() - i);
        if (write(p[1], dati.data() + i, k) != static_cast<ssize_t>(k)) break;
      }
      close(p[1]);
    });
    std::vector<unsigned char> letti(dati.size());
    {
      const Interruzioni interruzioni;
      EXPECT_TRUE(mq::LeggiTutto(p[0], letti.data(), letti.size())) << std::strerror(errno);
    }
    scrittore.join();
    EXPECT_GT(gSegnali, 0);
    EXPECT_TRUE(letti == dati);
    // The writer is gone: what is left is the end, which Leggi reports and LeggiTutto refuses.
    unsigned char uno;
    std::size_t n = 7;
    EXPECT_TRUE(mq::Leggi(p[0], &uno, 1, n));
    EXPECT_EQ(n, 0u);
    errno = 0;
    EXPECT_FALSE(mq::LeggiTutto(p[0], &uno, 1));
    EXPECT_EQ(errno, EIO);
    close(p[0]);
  }
}

TEST_F(Cartella, LeggeEScriveAUnaPosizioneSenzaSpostareIlFile) {
  const fs::path f = dir / "f";
  mq::Descrittore fd(open(f.c_str(), O_RDWR | O_CREAT, 0600));
  ASSERT_TRUE(fd.Aperto());
  ASSERT_TRUE(mq::ScriviTutto(fd.fd(), "abcdef", 6));
  ASSERT_TRUE(mq::ScriviTutto(fd.fd(), "XY", 2, 2));
  EXPECT_EQ(lseek(fd.fd(), 0, SEEK_CUR), 6);
  char buf[4] = {};
  ASSERT_TRUE(mq::LeggiTutto(fd.fd(), buf, 3, 1));
  EXPECT_EQ(std::string(buf), "bXY");
  std::size_t n = 0;
  ASSERT_TRUE(mq::Leggi(fd.fd(), buf, 4, n, 4));
  EXPECT_EQ(n, 2u);  // the file ends first
  errno = 0;
  EXPECT_FALSE(mq::LeggiTutto(fd.fd(), buf, 3, 4));
  EXPECT_EQ(errno, EIO);
  EXPECT_TRUE(fd.Chiudi());
  EXPECT_EQ(prova::Leggi(f), "abXYef");
}

// Whatever is in a file's place, the open never waits on it (the alarm ends a test that hangs):
// only a regular file is kept unless anything is allowed, a refusal is told from a failed open by
// what it describes, and what is kept then reads waiting for its data.
TEST_F(Cartella, ApreSenzaAttendereSoloCioCheEAmmesso) {
  prova::Scrivi(dir / "file", "abc");
  fs::create_directory(dir / "cartella");
  ASSERT_EQ(mkfifo((dir / "tubo").c_str(), 0600), 0);
  using A = mq::Ammesso;
  const struct {
    const char* nome;
    A ammesso;
    int errore;   // 0: opened
    mode_t tipo;  // what `st` says afterwards (0: zeroed)
  } casi[] = {
      {"file", A::SoloFileOrdinario, 0, S_IFREG},
      {"cartella", A::SoloFileOrdinario, EISDIR, S_IFDIR},
      {"tubo", A::SoloFileOrdinario, EINVAL, S_IFIFO},
      {"manca", A::SoloFileOrdinario, ENOENT, 0},
      {"tubo", A::Qualsiasi, 0, S_IFIFO},
      {"cartella", A::Qualsiasi, 0, S_IFDIR},
  };
  alarm(30);
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    struct stat st {};
    st.st_mode = 0777;
    errno = 0;
    const mq::Descrittore f(mq::ApriSenzaAttesa((dir / c.nome).c_str(), st, c.ammesso));
    const int errore = errno;
    EXPECT_EQ(f.Aperto(), c.errore == 0);
    EXPECT_EQ(errore, c.errore);
    EXPECT_EQ(st.st_mode & S_IFMT, c.tipo);
    if (f.Aperto()) {
      EXPECT_EQ(fcntl(f.fd(), F_GETFL) & O_NONBLOCK, 0) << "reads wait for their data";
    }
  }
  alarm(0);
}

TEST_F(Cartella, SostituisceIlFileSoloAFileCompleto) {
  const fs::path f = dir / "profilo.ini";
  ASSERT_TRUE(mq::ScriviFile(f.c_str(), "vecchio", 7, 0640));
  EXPECT_EQ(prova::Leggi(f), "vecchio");
  EXPECT_EQ(fs::status(f).permissions(), fs::perms(0640));

  {
    mq::FileAccanto nuovo;
    ASSERT_TRUE(nuovo.Apri(f.c_str(), ".prova."));
    const std::string nome = nuovo.Nome();
    EXPECT_EQ(fs::path(nome).parent_path(), dir);
    EXPECT_EQ(fs::path(nome).filename().string().rfind(".prova.", 0), 0u) << nome;
    ASSERT_TRUE(mq::ScriviTutto(nuovo.fd(), "nuovo", 5));
    EXPECT_EQ(prova::Leggi(f), "vecchio");  // untouched until complete
    ASSERT_TRUE(nuovo.Concludi(0600));
    EXPECT_STREQ(nuovo.Nome(), "");
  }
  EXPECT_EQ(prova::Leggi(f), "nuovo");
  EXPECT_EQ(fs::status(f).permissions(), fs::perms(0600));

  // Given up before the end: the new file goes, the old one stays.
  {
    mq::FileAccanto nuovo;
    ASSERT_TRUE(nuovo.Apri(f.c_str()));
    ASSERT_TRUE(mq::ScriviTutto(nuovo.fd(), "mezzo", 5));
    EXPECT_EQ(Voci().size(), 2u);
  }
  EXPECT_EQ(Voci(), std::vector<std::string>{"profilo.ini"});
  EXPECT_EQ(prova::Leggi(f), "nuovo");
}

TEST_F(Cartella, UnFallimentoNonLasciaNulla) {
  const fs::path f = dir / "f";
  ASSERT_TRUE(mq::ScriviFile(f.c_str(), "vecchio", 7, 0644));

  // A write the file system refuses: a file size limit.
  {
    rlimit prima{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &prima), 0);
    const auto segnale = signal(SIGXFSZ, SIG_IGN);
    rlimit poco = prima;
    poco.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &poco), 0);
    const auto grande = Dati(10000);
    errno = 0;
    const bool ok = mq::ScriviFile(f.c_str(), grande.data(), grande.size(), 0644);
    const int e = errno;
    setrlimit(RLIMIT_FSIZE, &prima);
    signal(SIGXFSZ, segnale);
    EXPECT_FALSE(ok);
    EXPECT_EQ(e, EFBIG);
  }
  EXPECT_EQ(Voci(), std::vector<std::string>{"f"});
  EXPECT_EQ(prova::Leggi(f), "vecchio");

  // A rename that fails: the place is a folder that is not empty.
  const fs::path d = dir / "d";
  fs::create_directories(d / "dentro");
  errno = 0;
  EXPECT_FALSE(mq::ScriviFile(d.c_str(), "x", 1, 0644));
  EXPECT_NE(errno, 0);
  EXPECT_EQ(Voci(), (std::vector<std::string>{"d", "f"}));

  // No folder to write in, and a name too long to make.
  mq::FileAccanto nuovo;
  errno = 0;
  EXPECT_FALSE(nuovo.Apri((dir / "manca" / "f").c_str()));
  EXPECT_EQ(errno, ENOENT);
  const std::string lungo = (dir / std::string(PATH_MAX, 'a')).string();
  errno = 0;
  EXPECT_FALSE(nuovo.Apri(lungo.c_str()));
  EXPECT_EQ(errno, ENAMETOOLONG);
  EXPECT_STREQ(nuovo.Nome(), "");
  EXPECT_EQ(Voci(), (std::vector<std::string>{"d", "f"}));
}

TEST(CartellaTemporanea, DaTmpdirConLaBarra) {
  const prova::Variabile tmpdir("TMPDIR", nullptr);  // back as it was at the end
  struct Caso {
    const char* tmpdir;  // nullptr: unset
    std::size_t spazio;
    const char* atteso;  // "" when it does not fit
  } casi[] = {
      {nullptr, 64, "/tmp/"}, {"", 64, "/tmp/"},        {"/var/t", 64, "/var/t/"}, {"/var/t/", 64, "/var/t/"},
      {"rel", 64, "rel/"},    {"/var/t", 8, "/var/t/"}, {"/var/t", 7, ""},         {"/var/t/", 7, ""},
  };
  for (const auto& c : casi) {
    if (c.tmpdir)
      setenv("TMPDIR", c.tmpdir, 1);
    else
      unsetenv("TMPDIR");
    char buf[64] = "?";
    const std::size_t n = mq::CartellaTemporanea(buf, c.spazio);
    EXPECT_EQ(n, std::strlen(c.atteso)) << (c.tmpdir ? c.tmpdir : "(unset)") << " in " << c.spazio;
    if (n > 0) {
      EXPECT_STREQ(buf, c.atteso);
    }
  }
}

TEST(PercorsoProprio, IlFileEOLaSuaCartella) {
  const fs::path io = fs::read_symlink("/proc/self/exe");
  char buf[PATH_MAX];
  ASSERT_EQ(mq::PercorsoProprio(buf, sizeof buf), io.string().size());
  EXPECT_EQ(buf, io.string());
  ASSERT_EQ(mq::CartellaPropria(buf, sizeof buf), io.parent_path().string().size());
  EXPECT_EQ(buf, io.parent_path().string());
  // A buffer too small for the path: no cut path, and "." for the folder.
  EXPECT_EQ(mq::PercorsoProprio(buf, 4), 0u);
  EXPECT_EQ(mq::CartellaPropria(buf, 4), 1u);
  EXPECT_STREQ(buf, ".");
}

TEST(Utf8, DecodificaSoloSequenzeBenFormate) {
  struct Caso {
    std::string byte;
    std::size_t lunghezza;  // 0: refused
    char32_t punto;
  } casi[] = {
      {"A", 1, U'A'},
      {"\x7f", 1, 0x7f},
      {"\xc3\xa0x", 2, U'à'},
      {"\xe2\x82\xac", 3, U'€'},
      {"\xf0\x9f\x98\x80", 4, 0x1f600},
      {"\xf4\x8f\xbf\xbf", 4, 0x10ffff},
      {"\xc0\x80", 0, 0},          // overlong
      {"\xc1\xbf", 0, 0},          // overlong
      {"\xe0\x9f\xbf", 0, 0},      // overlong
      {"\xf0\x8f\xbf\xbf", 0, 0},  // overlong
      {"\xed\xa0\x80", 0, 0},      // a surrogate
      {"\xf4\x90\x80\x80", 0, 0},  // beyond U+10FFFF
      {"\xf5\x80\x80\x80", 0, 0},
      {"\x80", 0, 0},          // a stray continuation byte
      {"\xe2\x82", 0, 0},      // cut short
      {"\xe2\x28\xac", 0, 0},  // not a continuation byte
      {"", 0, 0},
  };
  for (const auto& c : casi) {
    char32_t v = 0xdead;
    const auto* p = reinterpret_cast<const unsigned char*>(c.byte.data());
    EXPECT_EQ(mq::DecodificaUtf8(p, c.byte.size(), v), c.lunghezza) << testing::PrintToString(c.byte);
    if (c.lunghezza > 0) {
      EXPECT_EQ(v, c.punto) << testing::PrintToString(c.byte);
    }
  }
}

}  // namespace
