#pragma once
// The player's information window: program name and version, where the puzzle maker comes from,
// the authors' home page and mail addresses as links. Following a link or pressing Command1 (or
// Enter or Esc) closes it.
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>

#include <memory>
#include <string>

#include "Collegamento.h"

class Fl_Image;

namespace mq::giocatore {

class Bottone;
using mq::Collegamento;

class frmAbout : public Fl_Double_Window {
 public:
  static constexpr const char* kSitoWeb = "https://www.example.org/mosaiquarium";
  static constexpr const char* kMail[2] = {"mailto:autore1@example.org", "mailto:autore2@example.org"};

  frmAbout();
  ~frmAbout() override;

  // Shows the window modally and returns when it has closed.
  void MostraModale();
  int handle(int evento) override;

  // Hands a link to the desktop; returns false when nothing could open it. fl_open_uri unless
  // replaced (tests replace it).
  static bool (*ApriLink)(const char* link);

  Fl_Box* Label1 = nullptr;
  Fl_Box* imgIcona = nullptr;
  Fl_Box* lblVersione = nullptr;
  Fl_Box* lblInfo = nullptr;
  Fl_Box* Line1[4] = {};
  Fl_Box* lblCopyr = nullptr;
  Collegamento* lblMail[2] = {};
  Fl_Box* Image2 = nullptr;
  Collegamento* imgLogo = nullptr;
  Fl_Box* Label5 = nullptr;
  Fl_Box* Label4 = nullptr;
  Fl_Box* Label2 = nullptr;
  Fl_Box* Image1 = nullptr;
  Bottone* Command1 = nullptr;

  void Command1_Click();
  void imgLogo_Click();
  void lblMail_Click(int index);

 private:
  void CreaIntestazione();
  void CreaCollegamenti();
  void CreaPiede();
  void Form_Load();

  std::string versione_, copyr_, info_;
  std::unique_ptr<Fl_Image> icona_, busta_, logo_;
};

}  // namespace mq::giocatore
