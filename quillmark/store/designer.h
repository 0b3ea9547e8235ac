#pragma once
// The design program's state: the open survey (files, header, the current question and its
// unpacked buffers, inherited from core::SurveySession), the keyword list, the flags of opening
// and closing, the restructuring inputs of a response remap and the state of New Survey.
// main() creates one Designer; nothing is global. The main window and the question editor are
// reached through DesignerView, so that this library runs (and is tested) without them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/dialogs/form_openfile.h"
#include "core/survey_session.h"
#include "platform/forms/forms.h"

namespace quillmark {

class formCreateSurvey;
class formOptions;
class formAddress;

// The entries of the seven editor lists, in list order (the index of an entry is its value).
struct EditorLists {
    std::vector<std::string> ratingTypes;        // comboBoxRatingType
    std::vector<std::string> displayAnswers;     // comboBoxDisplayAnswers
    std::vector<std::string> numbering;          // comboBoxNumeric
    std::vector<std::string> possibleAnswers;    // comboBoxPossibleAnswers
    std::vector<std::string> possibleLength;     // comboBoxPossibleLength
    std::vector<std::string> possible2Scales;    // comboBoxPossible2Scales
    std::vector<std::string> possibleIsNone;     // comboBoxPossibleIsNone
};

// The values of the survey options dialog as New Survey primes, shows and reads them.
struct SurveyOptionValues {
    std::string title;
    std::string accessCode;          // as typed (plain)
    int16_t skipPatternsEnabled = 0;
    int16_t useLetterLabels = 0;
    int16_t autoAdvance = 0;
    int16_t timerEnabled = 0;
    int16_t commentsEnabled = 0;
    int16_t allowPrintAnswers = 1;
    int16_t allowReview = 1;
    int16_t showQuestionStatus = 1;
    int16_t timerDuration = 2;       // minutes, 1 to 60
    bool operator==(const SurveyOptionValues&) const = default;
};

struct Designer;

// What the stores and commands of this library ask of the main window, the question editor and
// the survey options dialog. The design program implements all of it; the store alone (and its
// tests) works with `HeadlessDesignerView`.
class DesignerView {
public:
    // Main window: a survey was opened (caption, counts, scroll bar, menus and frames set from
    // the Designer) or closed (the no-survey state).
    virtual void showSurveyOpened() = 0;
    virtual void showSurveyClosed() = 0;
    virtual void fillEditorLists(const EditorLists& lists) = 0;
    virtual void applyTextSize(int16_t mode) = 0;              // 0 default, 1 small, 2 large, 3 DOS
    virtual void applyTextAlignment(int16_t alignment) = 0;    // 0 left, 1 right, 2 centre
    virtual void showKeywordProgress(int32_t question) = 0;    // 0: progress frame hidden
    virtual void showCurrentQuestion() = 0;                    // the editor shows currentQuestion
    virtual void clearQuestionEditor() = 0;
    virtual void hideEditorAnswerControls() = 0;
    virtual void disableAddButtons() = 0;                      // keyword list incomplete
    virtual void focusQuestionScroll() = 0;
    // The survey options dialog: shown modally with `values`; true when closed with OK (the
    // values then hold what the user chose).
    virtual bool showOptionsDialog(SurveyOptionValues& values) = 0;
    virtual void unloadOptionsDialog() = 0;
    // The question selection list beside the editor: show, refresh or hide the frame from the
    // Designer's selection state (entries in keywordSelections, selectionIndex, the caption...).
    virtual void showSelectionList() = 0;
    // The editor's buttons: Add; Insert and Duplicate; Modify, Clear and Delete.
    virtual void enableEditorButtons(bool add, bool insertDuplicate, bool modifyClearDelete) = 0;
    virtual void setMainWindowVisible(bool visible) = 0;
    // The value of the main window's question scroll bar.
    virtual int32_t questionScrollValue() = 0;

protected:
    ~DesignerView() = default;
};

// The store without windows of its own: nothing is shown, the question scroll bar stands at
// currentQuestion, and the survey options are asked in the library's own formOptions.
class HeadlessDesignerView : public DesignerView {
public:
    explicit HeadlessDesignerView(Designer& designer) : designer_(designer) {}

    void showSurveyOpened() override {}
    void showSurveyClosed() override {}
    void fillEditorLists(const EditorLists&) override {}
    void applyTextSize(int16_t) override {}
    void applyTextAlignment(int16_t) override {}
    void showKeywordProgress(int32_t) override {}
    void showCurrentQuestion() override {}
    void clearQuestionEditor() override {}
    void hideEditorAnswerControls() override {}
    void disableAddButtons() override {}
    void focusQuestionScroll() override {}
    bool showOptionsDialog(SurveyOptionValues& values) override;
    void unloadOptionsDialog() override;
    void showSelectionList() override {}
    void enableEditorButtons(bool, bool, bool) override {}
    void setMainWindowVisible(bool) override {}
    int32_t questionScrollValue() override;

protected:
    Designer& designer_;
};

struct Designer : core::SurveySession {
    explicit Designer(forms::Host& host);
    ~Designer();
    Designer(const Designer&) = delete;
    Designer& operator=(const Designer&) = delete;

    // Where the store shows what it did: the program's windows, or none (headless).
    DesignerView& view() { return *view_; }
    void setView(DesignerView& view) { view_ = &view; }

    std::string programFolder;          // folder of the executable (zentconv)
    std::string tdbBanner;              // the 160-byte header text of a new text store

    // ---- the open survey ----
    std::string sdbPath, tdbPath;
    static constexpr int sdbRecordLength = 2048;
    int16_t sdbOpen = 0;                // -1 while a survey is open
    int16_t reopenRequested = 0;
    int16_t keywordListIncomplete = 0;
    int32_t currentQuestion = 0;
    std::vector<std::string> keywordList;          // entries of comboBoxKeyword: question n at n-1
    std::vector<std::string> keywordSelections;    // lines of listBoxKeywordSelections
    std::array<int16_t, 9> defaultCountByType{};   // by question type
    std::string mainCaption = "Quillmark Enterprise Edition";
    // The open survey file's warnings (for instance a response file of the wrong size).
    std::string lastWarning;

    // ---- editor state touched by opening and closing ----
    int16_t applyNow = 0;
    int16_t editing = 0;
    int16_t editorReady = 0;
    int16_t questionFrameShown = 0;

    // ---- restructuring inputs of a response remap ----
    int16_t oldQuestionCount = 0;
    int16_t rdbQuestionCount = 0;
    int16_t newQuestionCount = 0;
    std::vector<int16_t> questionMap{0};           // 0 .. newQuestionCount
    std::string rdbPath, rmpPath;

    // ---- New Survey ----
    core::SurveyHeader creationHeader;
    std::string workPath, responsePath;
    files::RecordFile workFile;                    // the reorder's work file while it is written
    files::FileIdentity replaceAgreed;             // the survey at workPath the user agreed to replace (or none)
    int16_t optionsAccepted = 0;
    SurveyOptionValues surveyOptions;              // what the options dialog holds
    bool createFocusSet = false;                   // the file-name dialog took the focus once

    // ---- the question selection list (reorder and clone) ----
    bool selectionShown = false;
    int16_t cloneMode = 0;                         // -1 clone ("Create"), 0 reorder ("ReOrder")
    int32_t selectionIndex = -1;                   // selected entry of keywordSelections, -1 none
    std::string selectionCaption;
    std::string selectionConfirmCaption;
    bool selectionAddEnabled = true;               // Add Question and Insert Question
    static constexpr std::size_t cloneListLimit = 2000;

    // ---- question merge ----
    std::string mergeSourcePath;
    core::SurveyHeader mergeSourceHeader;

    // ---- shared dialogs ----
    core::OpenFileChoice openFile;
    core::DialogOwner owner;
    forms::FormRef<core::formOpenfile> formOpenfile{host, openFile, owner};
    forms::FormRef<quillmark::formCreateSurvey> formCreateSurvey;
    forms::FormRef<quillmark::formOptions> formOptions;
    forms::FormRef<quillmark::formAddress> formAddress;
    int16_t addressAccepted = 0;

    // The three fields of the open question buffers, by the names the editor uses.
    core::QuestionRecord& questionRecord() { return question.questionRecord; }
    std::string& questionText() { return question.questionText; }
    std::array<std::string, core::AnswerTableSize>& answerLabels() { return question.answerLabels; }
    std::array<int16_t, core::AnswerTableSize>& skipTargets() { return question.skipTargets; }
    int16_t& answerKind() { return question.answerKind; }

private:
    HeadlessDesignerView headlessView_{*this};
    DesignerView* view_ = &headlessView_;
};

}  // namespace quillmark
