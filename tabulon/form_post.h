#pragma once
// The repeated-sender dialog of the posting import "Posting File Duplicate Submission Processsing
// Options": lists the sender addresses found on more than one posting and lets the user choose
// whether none, only the last or all of their postings are imported, or cancel the import.
#include <cstdint>

#include "core/dialogs/form_openfile.h"
#include "platform/forms/forms.h"
#include "tabulon/respondent-data/respondent_data_state.h"

namespace tabulon {

struct Session;

class formPost : public forms::Form {
public:
    formPost(forms::Host& host, Session& session);

    forms::Label labelDupe;
    forms::Label labelDupCnt;
    forms::Label Label1;
    forms::Label Label3;
    forms::ListBox listDuplicates;
    forms::ControlArray<forms::OptionButton> optionPostDup{*this, "optionPostDup", 0, 2};
    forms::Label Label2;
    forms::Label Label5;
    forms::Label Label4;
    forms::Label Label6;
    forms::Label labelPostFile;
    forms::Label Label7;
    forms::Label labelSDBFile;
    forms::CommandButton Command1;
    forms::CommandButton Command2;

    void Form_Load();
    void optionPostDup_Click(int index);
    void Command1_Click();
    void Command2_Click();

private:
    Session& session_;
};

// Fills formPost from the request with `duplicateAction` chosen, shows it modally and unloads it.
// `duplicateAction` holds the option clicked last (also after Cancel); true when OK closed it.
bool showPostOptions(Session& s, const PostOptionsRequest& request, int16_t& duplicateAction);

}  // namespace tabulon
