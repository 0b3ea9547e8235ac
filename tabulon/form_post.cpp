/*
 * Asks how a posting import should treat senders that appear more than once, and hands the answer
 * back through the session. showPostOptions fills the dialog, shows it modally and reads the
 * result once it has closed. The click handlers write only to session fields, the chosen action
 * and the accepted flag, so both outlive the unloaded window. The flag must be cleared before each
 * showing, because closing the window by its close box runs neither button handler.
 */
#include "tabulon/form_post.h"

#include <string>

#include "core/file_error.h"
#include "tabulon/session.h"

namespace tabulon {

formPost::formPost(forms::Host& host, Session& session)
    : forms::Form(host, "formPost"),
      labelDupe(*this, "labelDupe"),
      labelDupCnt(*this, "labelDupCnt"),
      Label1(*this, "Label1"),
      Label3(*this, "Label3"),
      listDuplicates(*this, "listDuplicates"),
      Label2(*this, "Label2"),
      Label5(*this, "Label5"),
      Label4(*this, "Label4"),
      Label6(*this, "Label6"),
      labelPostFile(*this, "labelPostFile"),
      Label7(*this, "Label7"),
      labelSDBFile(*this, "labelSDBFile"),
      Command1(*this, "Command1"),
      Command2(*this, "Command2"),
      session_(session) {
    setCaption("Posting File Duplicate Submission Processsing Options");
    core::useHelpPage(*this, core::Program::Tabulon);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(9540, 6420);
    forms::Font big;
    big.bold = true;
    big.size = 13.5;
    labelDupe.setFont(big);
    labelDupe.setCaption("Duplicate TCP/IP Addresses");
    labelDupe.move(240, 120, 4200, 360);
    labelDupCnt.setFont(big);
    labelDupCnt.setAlignment(forms::Alignment::Right);
    labelDupCnt.move(4560, 120, 1200, 360);
    Label1.setCaption("TCP/IP Address that  was  found");
    Label1.move(240, 540, 2400, 255);
    Label3.setCaption("Number   of submissions");
    Label3.move(2700, 540, 1980, 255);
    listDuplicates.setSorted(true);
    listDuplicates.move(240, 840, 4200, 2340);

    // A text's position here is the value stored in duplicateAction: 0 for none, 1 for the last, 2
    // for all. Reordering the texts would change what a choice means.
    const char* options[] = {"Process NONE of the submissions from an IP address",
                             "Process ONLY the LAST found submission from an IP",
                             "Process ALL of the submissions from an IP address"};
    // Notes pair with options by position, not by label number: Label5 belongs to option 1 and
    // Label4 to option 2.
    forms::Label* notes[] = {&Label2, &Label5, &Label4};
    const char* noteTexts[] = {"if the address appears multiple times in the posting file.",
                               "address that appears multiple times in the posting file.",
                               "though it appeared multiple times in the posting file."};
    // Rows are 780 apart: option 2 sits at 840 + 1560 = 2400, and its note runs from 2670 to 3120,
    // just above the list's lower edge at 3180.
    for (int i = 0; i <= 2; ++i) {
        optionPostDup(i).setCaption(options[i]);
        optionPostDup(i).move(4560, 840 + 780 * i, 4860, 255);
        notes[i]->setCaption(noteTexts[i]);
        notes[i]->setWordWrap(true);
        notes[i]->move(4800, 1110 + 780 * i, 4620, 450);
    }
    // Each path has room for three lines: a deep folder wraps instead of being cut.
    Label6.setCaption("Import Posting File:");
    Label6.move(240, 3360, 1800, 255);
    labelPostFile.move(2100, 3360, 7200, 720);
    Label7.setCaption("Into Survey File:");
    Label7.move(240, 4200, 1800, 255);
    labelSDBFile.move(2100, 4200, 7200, 720);
    Command1.setCaption("OK");
    Command1.setDefault(true);   // Enter goes on with the import as chosen, from the list too
    Command1.move(2760, 5280, 1455, 495);
    Command2.setCaption("Cancel");
    Command2.setCancel(true);   // Escape presses it
    Command2.move(5040, 5280, 1455, 495);

    onLoad = [this] { Form_Load(); };
    optionPostDup.onClick = [this](int index) { optionPostDup_Click(index); };
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
}

void formPost::Form_Load() { core::placeOverMainWindow(*this, session_.owner); }

void formPost::optionPostDup_Click(int index) { session_.data.duplicateAction = static_cast<int16_t>(index); }

void formPost::Command1_Click() {
    // showPostOptions tests for exactly -1, so any other value counts as cancelled.
    session_.postOptionsAccepted = -1;
    unload();
}

void formPost::Command2_Click() {
    session_.postOptionsAccepted = 0;
    unload();
}

bool showPostOptions(Session& s, const PostOptionsRequest& request, int16_t& duplicateAction) {
    s.formPost.unload();
    formPost& dialog = s.formPost.get();
    // An action that is not one of the three options falls back to the start-up choice.
    const int16_t chosen = duplicateAction >= 0 && duplicateAction <= 2 ? duplicateAction : int16_t{1};
    dialog.listDuplicates.clear();
    dialog.optionPostDup(chosen).setValue(true);
    // Stored directly as well, so the action is right even when the user presses OK without
    // clicking an option.
    s.data.duplicateAction = chosen;
    dialog.labelDupCnt.setCaption(std::to_string(request.duplicateCount));
    dialog.labelSDBFile.setCaption(request.surveyPath);
    dialog.labelPostFile.setCaption(request.postingPath);
    for (const std::string& line : request.duplicates) dialog.listDuplicates.addItem(line);
    // Without this reset, a -1 left by an earlier OK would make the close box look like
    // acceptance.
    s.postOptionsAccepted = 0;
    dialog.showModal();
    // OK and Cancel unload the dialog; the close box leaves it cancelled.
    s.formPost.unload();
    // Copied back whatever the outcome: passing 7 preselects 1, and clicking the third option and
    // then Cancel leaves 2 here while the function returns false.
    duplicateAction = s.data.duplicateAction;
    return s.postOptionsAccepted == -1;
}

}  // namespace tabulon
