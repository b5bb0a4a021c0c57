; The Windows installer: a per-user installation under
; %LOCALAPPDATA%\Programs\Zeltra Memo, no administrator rights, a start-menu
; entry and an uninstaller registered for the current user. The language
; chosen here is recorded for the program, which starts in it.
;
; makensis -DVERSION=0.5.1 -DRACINE=<installed tree: bin\, share\>
;          -DLISTE=<uninstall list of that tree> -DSORTIE=<setup .exe> zeltra-memo.nsi
; scripts/build-windows.sh gives all four.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel user

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define PRODUIT "Zeltra Memo"
!define EDITEUR "ZELTRA-TECH"
!define IDENTIFIANT "zeltra-memo"
; The running program holds this mutex; the installer checks it.
!define MUTEX "ZELTRA-TECH.Zeltra-Memo.Instance"
!define CLE_PRODUIT "Software\${EDITEUR}\${PRODUIT}"
!define CLE_DESINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\${IDENTIFIANT}"
!define CLE_RUN "Software\Microsoft\Windows\CurrentVersion\Run"
!define NOTE "bin\${IDENTIFIANT}-bureau.exe"
!define DESINSTALLEUR "desinstaller.exe"

Name "${PRODUIT}"
OutFile "${SORTIE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUIT}"
InstallDirRegKey HKCU "${CLE_DESINSTALLATION}" "InstallLocation"
BrandingText "${EDITEUR}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUIT}"
VIAddVersionKey /LANG=0 "CompanyName" "${EDITEUR}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUIT}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${EDITEUR}"

!define MUI_ICON "${RACINE}\share\${IDENTIFIANT}\icons\${IDENTIFIANT}.ico"
!define MUI_UNICON "${RACINE}\share\${IDENTIFIANT}\icons\${IDENTIFIANT}.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${NOTE}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The order of the language choice: French, English, Spanish.
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Spanish"
!insertmacro MUI_RESERVEFILE_LANGDLL

LangString OUVERT ${LANG_FRENCH} "${PRODUIT} est ouvert. Quittez-le (icône de la zone de notification, Quitter), puis recommencez."
LangString OUVERT ${LANG_ENGLISH} "${PRODUIT} is running. Quit it (notification area icon, Quit), then try again."
LangString OUVERT ${LANG_SPANISH} "${PRODUIT} está abierto. Ciérrelo (icono del área de notificación, Salir) y vuelva a intentarlo."

; Installation and removal both replace files the running program holds
; open: refused while its mutex exists.
!macro REFUSER_SI_OUVERT
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${MUTEX}") p .r0'
  ${If} $0 P<> 0
    System::Call 'kernel32::CloseHandle(p r0)'
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(OUVERT)" /SD IDOK
    SetErrorLevel 3
    Quit
  ${EndIf}
!macroend

Function .onInit
  !insertmacro MUI_LANGDLL_DISPLAY
  !insertmacro REFUSER_SI_OUVERT
FunctionEnd

Function un.onInit
  !insertmacro MUI_UNGETLANGUAGE
  !insertmacro REFUSER_SI_OUVERT
FunctionEnd

Section "${PRODUIT}" SectionProgramme
  SectionIn RO
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${RACINE}\*.*"
  WriteUninstaller "$INSTDIR\${DESINSTALLEUR}"

  ; The program reads this at its first start, before any setting exists.
  ${Select} $LANGUAGE
    ${Case} ${LANG_FRENCH}
      WriteRegStr HKCU "${CLE_PRODUIT}" "Langue" "French"
    ${Case} ${LANG_SPANISH}
      WriteRegStr HKCU "${CLE_PRODUIT}" "Langue" "Spanish"
    ${CaseElse}
      WriteRegStr HKCU "${CLE_PRODUIT}" "Langue" "English"
  ${EndSelect}

  CreateShortCut "$SMPROGRAMS\${PRODUIT}.lnk" "$INSTDIR\${NOTE}" "" \
    "$INSTDIR\share\${IDENTIFIANT}\icons\${IDENTIFIANT}.ico" 0

  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "DisplayName" "${PRODUIT}"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "Publisher" "${EDITEUR}"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "DisplayIcon" "$INSTDIR\${NOTE}"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "UninstallString" '"$INSTDIR\${DESINSTALLEUR}"'
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "QuietUninstallString" '"$INSTDIR\${DESINSTALLEUR}" /S'
  WriteRegDWORD HKCU "${CLE_DESINSTALLATION}" "NoModify" 1
  WriteRegDWORD HKCU "${CLE_DESINSTALLATION}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${CLE_DESINSTALLATION}" "EstimatedSize" $0
SectionEnd

; Only what the installer put there: the user's reminders, settings and
; logs under %APPDATA% and %LOCALAPPDATA%\ZELTRA-TECH stay.
Section "Uninstall"
  SetShellVarContext current
  !include "${LISTE}"
  Delete "$INSTDIR\${DESINSTALLEUR}"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUIT}.lnk"

  ; Start at login would name a program that is no longer there.
  DeleteRegValue HKCU "${CLE_RUN}" "${PRODUIT}"
  DeleteRegKey HKCU "${CLE_PRODUIT}"
  DeleteRegKey /ifempty HKCU "Software\${EDITEUR}"
  DeleteRegKey HKCU "${CLE_DESINSTALLATION}"
SectionEnd
