#pragma once
// The game window: the start screen, the board and the tiles. The rules of a game are the
// session's (Partita); the window forwards its controls' events there and shows what it answers.
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Controlli.h"
#include "Dedica.h"
#include "Disposizione.h"
#include "Gioco.h"
#include "Immagine.h"
#include "Palco.h"
#include "Partita.h"
#include "cLoadResPicture.h"

namespace mq::giocatore {

class frmPuzzle : public Fl_Double_Window {
 public:
  // W by H is the window's size; altezzaSchermo the screen's height, which spaces the scatter's rows.
  frmPuzzle(int W, int H, int altezzaSchermo, Orologio& orologio);
  ~frmPuzzle() override;

  // The start-up sequence up to the start screen. Returns false when the stored picture is missing
  // or unreadable; the message has then been shown and the program should end.
  bool Form_Load(const std::string& cartellaProgramma);

  // Handlers, as the controls call them (tests call them too).
  void optLevel_Click(int indice);
  void chkTimer_Click();
  void cmdStart_Click();
  void cmdBack_Click();
  void cmdInfo_Click();
  void cmdEsci_Click();
  void cmdDedica_Click();
  void Timer1_Timer();
  void picTessera_MouseDown(int indice, int tasto, int x, int y);
  void picTessera_MouseMove(int indice, int tasto, int x, int y);
  void picTessera_MouseUp(int indice, int tasto, int x, int y);

  // Routines of the window.
  void Form_Resize();
  // The window closes, by whatever means: the timer stops and the background loader goes.
  void Form_Unload();
  void hide() override;
  void DisponiControlli();
  void DisegnaSfondo();
  void TagliaImmagine();
  void MescolaTessere();
  void TornaInizio();
  void Cornice(bool incavata);
  void SfumaImmagine();
  // Sends the held tile back to where it was picked up.
  void RimettiTessera(int indice, Punto origine);
  // Gives the board the stored picture again.
  void MostraFigura();

  // The controls, by their names.
  Pannello* picStart = nullptr;
  Bottone* optLevel[3] = {};
  Bottone* cmdStart = nullptr;
  Bottone* chkTimer = nullptr;
  Bottone* cmdInfo = nullptr;
  Bottone* cmdEsci = nullptr;
  Bottone* cmdDedica = nullptr;  // beside the start panel, only for a puzzle with a message
  BarraTempo* picProgress = nullptr;
  Fl_Box* lblTimer = nullptr;
  Pannello* picDisplay = nullptr;
  Fl_Box* Image2 = nullptr;
  Fl_Box* Label2 = nullptr;
  Fl_Box* lblWinner = nullptr;
  Bottone* cmdBack = nullptr;
  Lavagna* picPuzzle = nullptr;
  Negativo* shpMask = nullptr;  // level 1's guide: the board in negative
  Fl_Box* imgchiodo = nullptr;
  Fl_Box* lblTitolo[2] = {};
  std::array<Tessera*, 36> picTessera{};
  Immagine picSorgente;  // the stored picture's top-left region, as loaded

  // The giver's message that came with the puzzle (empty without one).
  const Dedica& dedica() const { return dedica_; }

  // The game's state and rules.
  const Partita& partita() const { return partita_; }
  // Where the held tile was grabbed, in its own pixels.
  int PresaX = 0, PresaY = 0;
  // The board's frame as painted now: its lines.
  const std::vector<Tratto>& corniceDipinta() const { return cornice_; }
  std::string PercorsoRecord;
  bool timerAttivo() const { return Timer1.Enabled(); }

  void draw() override;
  int handle(int e) override;
  void resize(int X, int Y, int W, int H) override;

 private:
  Fl_Image* Figura(std::string_view nome);
  Fl_Group* SedeDi(const Comando& c) const;
  // The control of that name where the stage's table puts it, with its artwork.
  Bottone* CreaBottone(std::string_view nome, const char* titolo, const char* suggerimento, Fl_Callback* gestore);
  Fl_Box* CreaScatola(std::string_view nome, const char* testo = nullptr);
  void CreaPannelloStart();
  void CreaBarraTempo();
  void CreaPannelloDisplay();
  void CreaTavola();
  void CreaTessere();
  // The start screen's button for the giver's message: there on the start screen when there is one.
  void MostraBottoneDedica();
  // Carries out what the session answered: the time bar, the sounds, the end of a game with its
  // message and the record to store.
  void Esegui(const Evento& e);
  void MostraGuida();
  void Ridisegna(int x, int y, int w, int h);
  void Muovi(Tessera* t, int x, int y);

  int altezzaSchermo_;
  // The window's persistent drawing is the background texture, tiled from its top-left corner,
  // and the board's frame as last painted. The texture is decoded by DisegnaSfondo and handed to
  // the X server at the next drawing, which tiles it from then on; no full-window picture is kept.
  Immagine trama_;
  Fl_Offscreen tramaX_ = 0;  // the texture, kept by the display once drawn
  int tramaW_ = 0, tramaH_ = 0;
  std::vector<Tratto> cornice_;
  Disposizione disp_;
  std::mt19937 caso_;
  std::vector<std::unique_ptr<Fl_Image>> figure_;
  std::unique_ptr<cLoadResPicture> caricatoreSfondo_;  // made on first use, released with the window
  Fl_Image* cronometro_[2] = {};
  Partita partita_;
  Dedica dedica_;

 public:
  Temporizzatore Timer1;  // ticks every 200 ms while a game runs
};

// The desktop's language for the player's texts and the system's (the failure descriptions),
// while numbers keep the C form that the records file and the toolkit expect.
void ImpostaLocale();

// The program's entry: checks the screen, opens the game window and runs until it closes.
int Main();

}  // namespace mq::giocatore
