; Installer of Corvella, built by scripts/package-kind.sh:
;   makensis -DKIND=x64|x86 -DVERSION=1.3 -DVERSION_FULL=1.3.0.0 -DFILES=<dir> -DOUTFILE=<setup.exe> corvella.nsi
; FILES holds corvella.exe and quenlo.chm of the kind's build.

!if "${KIND}" == "x64"
  Target amd64-unicode
  !define PROGRAM_FILES "$PROGRAMFILES64"
!else if "${KIND}" == "x86"
  Target x86-unicode
  !define PROGRAM_FILES "$PROGRAMFILES"
!else
  !error "KIND must be x64 or x86"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvella"

!include MUI2.nsh
!include FileFunc.nsh

Name "Corvella ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "${PROGRAM_FILES}\Corvella"
; Program Files and HKLM are the machine's: an administrator's rights.
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS all

VIProductVersion "${VERSION_FULL}"
VIAddVersionKey /LANG=1033 "ProductName" "Corvella"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION_FULL}"
VIAddVersionKey /LANG=1033 "CompanyName" "Dunmarrow"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 Dunmarrow"
VIAddVersionKey /LANG=1033 "FileDescription" "Corvella ${VERSION} (${KIND}) Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION_FULL}"

!define MUI_ICON "${__FILEDIR__}\..\res\corvella.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\corvella.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

!macro VIEW_OF_KIND
  !if "${KIND}" == "x64"
    SetRegView 64
  !endif
!macroend

Function .onInit
  !insertmacro VIEW_OF_KIND
  SetShellVarContext all
FunctionEnd

Function un.onInit
  !insertmacro VIEW_OF_KIND
  SetShellVarContext all
FunctionEnd

Section "Corvella"
  SetOutPath "$INSTDIR"
  File "${FILES}\corvella.exe"
  File "${FILES}\quenlo.chm"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Corvella.lnk" "$INSTDIR\corvella.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Corvella"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Dunmarrow"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\corvella.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only what the installer put there: a folder the user filled stays, with the user's files.
Section "Uninstall"
  Delete "$SMPROGRAMS\Corvella.lnk"
  Delete "$INSTDIR\corvella.exe"
  Delete "$INSTDIR\quenlo.chm"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
