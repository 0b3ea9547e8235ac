#pragma once
// The merge confirmation dialog "Merge Survey Data": shows the title, respondent count and
// question count of the survey about to be merged (filled by openMergeSource) and lets the user
// confirm or decline. "OK Merge" sets mergeConfirmed to -1, "Cancel" and the close box set it to
// 0; both buttons hide the dialog, the merge command unloads it.
#include "core/dialogs/form_openfile.h"
#include "platform/forms/forms.h"
#include "tabulon/respondent-data/merge_surveys.h"

namespace tabulon {

class MergeData : public forms::Form {
public:
    MergeData(forms::Host& host, MergeSourceState& merge, core::DialogOwner& owner);

    forms::Frame frameTitle;
    forms::Label labelSurveyTitle;
    forms::Label labelRespondents;
    forms::Label labelRespondentCount;
    forms::Label labelQuestions;
    forms::Label labelQuestionCount;
    forms::Frame frameFilename;
    forms::Label labelFilename;
    forms::CommandButton buttonMergeOk;
    forms::CommandButton buttonMergeCancel;

    // ---- events ----
    void Form_Load();
    void Form_Paint();
    void Form_Unload(bool& cancel);
    void buttonMergeOk_Click();
    void buttonMergeCancel_Click();

private:
    MergeSourceState& merge_;
    core::DialogOwner& owner_;
};

}  // namespace tabulon
