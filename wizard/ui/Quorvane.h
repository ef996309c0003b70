// The wizard's one window: the picture, the puzzle's name and folder, the create
// command with its progress bar, and a second page of instructions, switched by a
// drawn tab strip. Owns its widgets (FLTK children) and the wizard paths.
#pragma once
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "Collegamento.h"
#include "Dedica.h"
#include "Elementi.h"
#include "ImmagineScelta.h"
#include "Scrittore.h"
#include "Sistema.h"

class Fl_RGB_Image;

namespace mq::procedura {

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
  Carico caricoAltro;  // the other system's payload, when the wizard carries one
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
  // The puzzle for the other system written beside it when chkAltro is on.
  std::string PercorsoAltro() const { return NomePuzzleAltro(PercorsoPuzzle); }
  // The giver's message and signature as typed in txtDedica and txtFirma.
  Dedica DedicaScritta() const;

  // The name the puzzle has until the user types another, and the longest in bytes.
  static constexpr const char* kNomePredefinito = "MyPuzzle";
  static constexpr int kNomeMassimo = 255;  // bytes in a file name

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
  Fl_Check_Button* chkWeb = nullptr;    // the puzzle as a web page as well
  Fl_Check_Button* chkAltro = nullptr;  // the puzzle for the other system as well (when the wizard carries it)
  // The giver's message in a frame of its own below the name frame: its caption (whose '&' letter
  // moves the focus to it), its box, and the signature's caption and box.
  Didascalia* lblDedica = nullptr;
  CasellaDedica* txtDedica = nullptr;
  Didascalia* lblFirma = nullptr;
  CasellaDedica* txtFirma = nullptr;
  std::array<Riquadro*, 2> Shape4{};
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
  // The pages' frames and controls, in the order the focus follows them.
  void CreaRiquadroImmagine();
  void CreaRiquadroNome();
  void CreaComandi();
  void CreaAnteprima();
  void CreaIstruzioni();
  void CreaInformazioni();
  void Collega();
  static void NomeLasciatoDopo(void* q);
  // chkWeb, and chkAltro when the wizard carries the other system's payload, each take a row of
  // their own at the foot of the name frame: the frame, and so the page and the window, grow by
  // that row, and the controls under the frame move down.
  void AggiungiPaginaWeb();
  Fl_Check_Button* AggiungiOpzione(const char* titolo, const char* suggerimento);
  // The message's frame, below the name frame and its rows: the controls under it move down and
  // the page and the window grow by its height.
  void AggiungiDedica();
  // The create and cancel buttons and the progress bar move down by `dy`, and the first page,
  // the tab strip and the window grow by as much.
  void Allunga(int dy);
  int opzioni_ = 0;
  std::string tooltipGrandezza_;
  void ApriCollegamento(const char* destinazione);
  Fl_RGB_Image* icona_ = nullptr;
  Fl_RGB_Image* iconaEseguibile_ = nullptr;
  bool nomeLasciato_ = false;
  // The chosen picture, both ways it can go in; none with no picture.
  std::unique_ptr<ImmagineScelta> scelta_;
};

}  // namespace mq::procedura
