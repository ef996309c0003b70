// The wizard's one window: the picture, the puzzle's name and folder, the create
// command with its progress bar, and a second page of instructions, switched by a
// drawn tab strip. Owns its widgets (FLTK children) and the wizard paths.
#pragma once
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "Etichetta.h"
#include "Immagine.h"
#include "ImmagineScelta.h"
#include "Progresso.h"
#include "Scrittore.h"

class Fl_RGB_Image;

namespace mq::procedura {

class Quorvane;

// An etched frame line drawn in one colour.
class Riquadro : public Fl_Widget {
 public:
  Riquadro(int x, int y, int w, int h, Fl_Color c);
  void draw() override;
};

// picTab: the drawn tab strip and the frame of the page area; the pages are children.
class PaginaSchede : public Fl_Group {
 public:
  PaginaSchede(Quorvane& finestra, int x, int y, int w, int h);
  void draw() override;
  int handle(int evento) override;
  std::string Tag = "1";

 private:
  Quorvane& finestra_;
};

// pnlProgress: shows a pixel buffer of its own, or the button face when it is empty.
class BarraProgresso : public Fl_Widget {
 public:
  BarraProgresso(int x, int y, int w, int h);
  void draw() override;
  // Clears all drawing: the box takes the button-face colour.
  void Pulisci();
  bool Vuota() const { return immagine_.rgb.empty(); }
  Tampone immagine_;
};

// The preview: the friend's board, kRiduzioneAnteprima times smaller, or a mark and the
// reason when the picture cannot go into the puzzle; empty with no picture.
class AnteprimaTavola : public Fl_Widget {
 public:
  AnteprimaTavola(int x, int y, int w, int h);
  void draw() override;
  // Shows the board's square `tavola`, made smaller.
  void Mostra(const Immagine& tavola);
  void Errore(const std::string& motivo);
  void Svuota();
  // What is shown: the smaller board (empty when there is none) or the reason.
  Immagine immagine;
  std::string motivo;
};

// ExeName: tells the window when the focus leaves it for another control of the
// window, also when its page is hidden under it.
class CasellaNome : public Fl_Input {
 public:
  CasellaNome(Quorvane& finestra, int x, int y, int w, int h);
  int handle(int evento) override;

 private:
  Quorvane& finestra_;
};

// A link label: underlined, with the hand pointer while the mouse is over it.
class Collegamento : public Etichetta {
 public:
  Collegamento(int x, int y, int w, int h, const char* l, std::function<void()> clic);
  int handle(int evento) override;
  void draw() override;

 private:
  std::function<void()> clic_;
};

class Quorvane : public Fl_Double_Window {
 public:
  Quorvane();
  ~Quorvane() override;

  // The wizard paths.
  std::string PercorsoImmagine;
  std::string PercorsoPuzzle;

  // Services the window calls; tests put their own in place.
  std::function<std::string(Fl_Window*, const std::string&, const std::string&, const std::string&)> scegliFile;
  std::function<std::string(Fl_Window*, const std::string&)> scegliCartella;
  std::function<void(const std::string&)> apriCollegamento;
  // The wizard's own file and the payload's place in it.
  Carico carico;
  // Where the puzzle goes unless the user picks a folder.
  std::string cartellaPredefinita;

  // Handlers.
  void Form_Load();
  void cmdAdd_Click();
  void cmdBrowse_Click();
  void cmdCancel_Click();
  void cmdCreate_Click();
  void ExeName_Change();
  void ExeName_LostFocus();
  void Label11_Click();
  void Label6_Click();
  void Label9_Click();
  void picTab_MouseDown(int x, int y);
  void picTab_Paint();
  void AbilitaCrea();
  void CalcoloFile();
  // The check box "&Adatta l'immagine al puzzle" was switched.
  void chkAdatta_Click();
  // The preview of the chosen picture, as the check box says it goes in.
  void MostraAnteprima();
  void CreaFile();
  void DisegnaSchede(int scheda, double x, double y);
  void Riempi(const std::string& sngPercent, BarraProgresso& box);
  // The web page written beside the puzzle when chkWeb is on: the puzzle's path and ".html".
  std::string PercorsoPagina() const { return PercorsoPuzzle + ".html"; }

  // The focus has left ExeName for another control of this window: ExeName_LostFocus
  // runs once, as soon as the event that moved the focus is over, and before the
  // handler of any button the user pressed to move it.
  void NomeLasciato();
  // Runs ExeName_LostFocus if a loss of focus is waiting for it.
  void NomeLasciatoInSospeso();

  // Controls. Label1 has no element 1.
  PaginaSchede* picTab;
  Fl_Group* picContainer1;
  Fl_Group* picContainer2;
  Etichetta* Immagine;
  Fl_Button* cmdAdd;
  Fl_Check_Button* chkAdatta;
  AnteprimaTavola* picAnteprima;
  Etichetta* lblAnteprima;
  CasellaNome* ExeName;
  Etichetta* ExeExt;
  Fl_Button* cmdBrowse;
  Etichetta* txtSetupFile;
  Fl_Box* Image1;
  Etichetta* lblFinalSize;
  Fl_Check_Button* chkWeb = nullptr;  // the puzzle as a web page as well
  Fl_Button* cmdCreate;
  Fl_Button* cmdCancel;
  BarraProgresso* pnlProgress;
  Fl_Box* Image2;
  Collegamento* Label9;
  Collegamento* Label6;
  Collegamento* Label11;
  std::array<Etichetta*, 6> Label1{};
  std::array<Etichetta*, 2> Label2{};
  Etichetta* Label3;
  Etichetta* Label4;
  Etichetta* Label5;
  Etichetta* Label7;
  Etichetta* Label8;
  Etichetta* Label10;
  Etichetta* Label12;
  std::array<Riquadro*, 4> Shape1{};
  std::array<Riquadro*, 2> Shape3{};  // the preview's etched frame
  std::array<Riquadro*, 4> Shape2{};

 private:
  void Collega();
  // chkWeb takes a row of its own at the foot of the name frame: the frame, and so the page
  // and the window, grow by that row, and the controls under the frame move down.
  void AggiungiPaginaWeb();
  std::string tooltipGrandezza_;
  void ApriCollegamento(const char* destinazione);
  Fl_RGB_Image* icona_ = nullptr;
  Fl_RGB_Image* iconaEseguibile_ = nullptr;
  bool nomeLasciato_ = false;
  // The chosen picture, both ways it can go in; none with no picture.
  std::unique_ptr<ImmagineScelta> scelta_;
};

// The preview shows the board this many times smaller.
inline constexpr int kRiduzioneAnteprima = 3;

}  // namespace mq::procedura
