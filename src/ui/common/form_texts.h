// The texts of the six windows and of the message dialogs, in CP932, for
// every toolkit that draws them.
#pragma once

namespace ui::texts {

// Main window.
extern const char kForm1Caption[];
extern const char kForm1Label1[];
extern const char kForm1Button1[];
extern const char kForm1Button2[];
extern const char kForm1Label2[];
extern const char kFile1[];
extern const char kN1[];
extern const char kN2[];
extern const char kN3[];
extern const char kN4[];
extern const char kExit1[];
extern const char kHelp1[];
extern const char kAbout1[];
extern const char kN5[];
extern const char kRestoreMessage[];
// Line 1 up to the version number, then the version, then line 2.
extern const char kVersionMessageBefore[];
extern const char kVersionMessageAfter[];

// Drive dialog.
extern const char kForm2Caption[];

// Folder list editor and folder picker.
extern const char kForm3Caption[];
extern const char kForm3Label1[];
extern const char kForm3Button1[];
extern const char kForm3Button2[];
extern const char kSaveQuestion[];
// A folder added whose last name a listed one has: before that folder,
// then before the mirror folder on the medium, then the end.
extern const char kNameTakenBefore[];
extern const char kNameTakenMiddle[];
extern const char kNameTakenAfter[];
extern const char kForm4Label1[];
extern const char kForm4Label2[];

// Backup window.
extern const char kForm5Caption[];
extern const char kForm5Label1[];
extern const char kForm5Label2[];
extern const char kForm5Label3[];
extern const char kForm5Label4[];
extern const char kForm5Label5[];
extern const char kForm5Button1[];
extern const char kForm5Button2[];
extern const char kCopying[];
extern const char kCopyDone[];
extern const char kWriteFailureMessage[];
extern const char kMediumBusyMessage[];

// Help window.
extern const char kForm6Caption[];

// Buttons of several windows.
extern const char kOk[];
extern const char kCancel[];

// Message dialogs and the error report.
extern const char kWarningTitle[];
extern const char kErrorTitle[];
extern const char kInformationTitle[];
extern const char kCancelAnswer[];
extern const char kApplicationTitle[];

}  // namespace ui::texts
