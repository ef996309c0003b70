#pragma once
// The end-of-game message window: a small borderless red window shown modally over the game
// window. It shows the message that its caller chooses and, for a new record, asks for a name,
// which it hands back whenever it closes. Each showing is a fresh window: construct,
// MostraModale(), destroy.
#include <FL/Fl_Double_Window.H>

#include <memory>
#include <string>

#include "Messaggi.h"

class Fl_Box;
class Fl_Input;
class Fl_Image;
class Fl_Widget;

namespace mq::giocatore {

class Bottone;

class frmMessaggi : public Fl_Double_Window {
 public:
  // Loads the window for message TipoMessaggio (1 to 4) of a game of TempoGioco seconds on the
  // level (which names the category of message 4), centred over the owner (over the screen
  // without one).
  frmMessaggi(Fl_Window* proprietario, int TipoMessaggio, int TempoGioco, int livello = 0);
  ~frmMessaggi() override;

  // Shows the window modally and returns, when it has closed, the typed name as NomeRecord holds
  // it: 10 characters, padded with blanks (all blanks for messages 1 to 3).
  std::string MostraModale();

  int handle(int evento) override;
  void hide() override;

  Fl_Box* Label1[2] = {};
  Fl_Box* imgsmile[3] = {};
  Fl_Box* lblmessaggi = nullptr;
  Fl_Box* lblRecord = nullptr;
  Fl_Input* txtRecord = nullptr;
  Bottone* Command1 = nullptr;

  void Form_Activate();
  void Command1_Click();

 private:
  void CreaTitolo();
  void CreaMessaggio();
  void Form_Load();
  void Form_Unload();
  void ComponiMessaggio();

  int tipo_, secondi_, livello_;
  std::string testo_;
  std::string NomeRecord = std::string(10, ' ');
  std::unique_ptr<Fl_Image> facce_[3];
};

}  // namespace mq::giocatore
