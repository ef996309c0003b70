; The installer of the Windows wizard: mosaiquarium.exe under Program Files, a Start menu entry,
; an uninstaller that Windows lists among its programs. Made by makensis with
;   -DVERSIONE=x.y.z -DPROGRAMMA=<mosaiquarium.exe> -DUSCITA=<setup.exe>
; 64-bit, as the program it installs.
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"

Name "Mosaiquarium"
OutFile "${USCITA}"
InstallDir "$PROGRAMFILES64\Mosaiquarium"
InstallDirRegKey HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Mosaiquarium" "InstallLocation"
; Program Files and the entries for every user.
RequestExecutionLevel admin
VIProductVersion "${VERSIONE}.0"
VIAddVersionKey /LANG=0 "ProductName" "Mosaiquarium"
VIAddVersionKey /LANG=0 "FileDescription" "Mosaiquarium"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSIONE}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSIONE}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Mosaiquarium"

!define MUI_FINISHPAGE_RUN "$INSTDIR\mosaiquarium.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The pages in the user's language: Italian, else English.
!insertmacro MUI_LANGUAGE "Italian"
!insertmacro MUI_LANGUAGE "English"

!define CHIAVE "Software\Microsoft\Windows\CurrentVersion\Uninstall\Mosaiquarium"

Section
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "/oname=mosaiquarium.exe" "${PROGRAMMA}"
  WriteUninstaller "$INSTDIR\Disinstalla.exe"
  CreateShortcut "$SMPROGRAMS\Mosaiquarium.lnk" "$INSTDIR\mosaiquarium.exe"
  WriteRegStr HKLM "${CHIAVE}" "DisplayName" "Mosaiquarium"
  WriteRegStr HKLM "${CHIAVE}" "DisplayVersion" "${VERSIONE}"
  WriteRegStr HKLM "${CHIAVE}" "Publisher" "Mosaiquarium"
  WriteRegStr HKLM "${CHIAVE}" "DisplayIcon" "$INSTDIR\mosaiquarium.exe"
  WriteRegStr HKLM "${CHIAVE}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${CHIAVE}" "UninstallString" '"$INSTDIR\Disinstalla.exe"'
  WriteRegStr HKLM "${CHIAVE}" "QuietUninstallString" '"$INSTDIR\Disinstalla.exe" /S'
  WriteRegDWORD HKLM "${CHIAVE}" "NoModify" 1
  WriteRegDWORD HKLM "${CHIAVE}" "NoRepair" 1
SectionEnd

; Only what the installer put there: the puzzles a user wrote elsewhere stay.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Mosaiquarium.lnk"
  Delete "$INSTDIR\mosaiquarium.exe"
  Delete "$INSTDIR\Disinstalla.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${CHIAVE}"
SectionEnd
