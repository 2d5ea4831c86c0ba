; The Windows installer: the zip's folder into %LOCALAPPDATA%\Programs\Tulmerok for the
; player alone (no administrator), a Start-menu shortcut (and a desktop one as a choice), and
; an entry in "Apps & features" whose uninstaller removes what was installed and keeps the
; player's saved game, settings and recordings unless asked. Built by make-zip.sh, which
; defines VERSION, VERSION_QUAD, SIZE_KB, FILES and DELETES (the folder's files, sorted),
; ICON and OUTFILE.
Unicode true
; Debian's default stub is 32-bit; a 64-bit-only Windows (or Wine) runs this one.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define NAME "Tulmerok"
!define PUBLISHER "The Tulmerok developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tulmerok"
; FOLDERID_SavedGames
!define SAVED_GAMES "{4C5C32FF-BB9D-43b0-B5B4-2D72E54EAAA4}"

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tulmerok"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${NAME} ${VERSION}"

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=0 "ProductName" "${NAME}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${NAME} ${VERSION} setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright 2026 ${PUBLISHER}. MIT License"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\tulmerok.exe"
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

; NSIS has no Azerbaijani: its players get the installer in English (or Turkish, Russian as
; their Windows speaks them).
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Turkish"
!insertmacro MUI_LANGUAGE "Russian"

LangString DesktopShortcut ${LANG_ENGLISH} "Desktop shortcut"
LangString DesktopShortcut ${LANG_TURKISH} "Masaüstü kısayolu"
LangString DesktopShortcut ${LANG_RUSSIAN} "Ярлык на рабочем столе"
LangString RemoveSaves ${LANG_ENGLISH} "Also remove my saved games, settings and recordings"
LangString RemoveSaves ${LANG_TURKISH} "Kayıtlı oyunlarımı, ayarlarımı ve kayıtlarımı da sil"
LangString RemoveSaves ${LANG_RUSSIAN} "Удалить также мои сохранения, настройки и записи"

Function .onInit
  !insertmacro MUI_LANGDLL_DISPLAY
FunctionEnd

Section "-${NAME}"
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The game makes its saved-games folder its working folder itself: "Start in" is its own.
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\tulmerok.exe" "" "$INSTDIR\tulmerok.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tulmerok.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section /o "$(DesktopShortcut)"
  CreateShortCut "$DESKTOP\${NAME}.lnk" "$INSTDIR\tulmerok.exe" "" "$INSTDIR\tulmerok.exe" 0
SectionEnd

Section "-un.${NAME}"
  !include "${DELETES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$DESKTOP\${NAME}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; Unticked: the player's own files stay for the next version.
Section /o "un.$(RemoveSaves)"
  System::Call 'shell32::SHGetKnownFolderPath(g "${SAVED_GAMES}", i 0, p 0, *p .r1) i .r0'
  ${If} $0 == 0
    System::Call '*$1(&w${NSIS_MAX_STRLEN} .r2)'
    System::Call 'ole32::CoTaskMemFree(p r1)'
    RMDir /r "$2\${NAME}"
  ${EndIf}
  RMDir /r "$APPDATA\${NAME}"
  RMDir /r "$LOCALAPPDATA\${NAME}"
SectionEnd
