#pragma once
// The design program's main window: the start frame with its picture while no survey is open,
// the keyword and question-type lists while one is, and the menu tree. Its Load is the
// program's start-up; its menus lead to New, Open and Close Survey and to the commands of the
// editor and of publishing (DesignCommands).
#include <cstdint>

#include "platform/forms/forms.h"
#include "quillmark/design_program.h"

namespace quillmark {

class formMain : public forms::Form {
public:
    static constexpr double MainWidth = 12000;
    static constexpr double MainHeight = 8580;
    // While the selection list is shown the window is wider by the list's frame and a margin, so
    // that the frame stands beside the editor and the editor keeps its whole width.
    static constexpr double SelectionFrameWidth = 3825;
    static constexpr double SelectionMargin = 120;
    double designWidth() const;

    formMain(forms::Host& host, DesignProgram& program);

    // ---- start frame ----
    forms::Frame frameStart;
    forms::Label labelWelcome;
    forms::Image pictureGlobal;

    // ---- survey controls ----
    forms::Frame framePullDown;
    forms::ComboBox comboBoxKeyword;
    forms::ComboBox comboBoxRatingType;
    forms::ComboBox comboBoxDisplayAnswers;
    forms::ComboBox comboBoxNumeric;
    forms::ComboBox comboBoxPossibleAnswers;
    forms::ComboBox comboBoxPossibleLength;
    forms::ComboBox comboBoxPossible2Scales;
    forms::ComboBox comboBoxPossibleIsNone;
    forms::Frame frameReadQuestionStatus;
    forms::Label labelReadQuestionNumber;
    forms::Label labelQNumberShow;
    forms::Label labelQNumberTotal;
    forms::HScrollBar scrollBarQuestion;
    forms::Frame frameKeywordSelections;
    forms::ListBox listBoxKeywordSelections;
    forms::CommandButton buttonAddToList;
    forms::CommandButton buttonInsertList;
    forms::CommandButton buttonRemoveList;
    forms::CommandButton buttonDoListboxYes;
    forms::CommandButton buttonDoListboxCancel;

    // ---- menus ----
    forms::Menu menuFile;
    forms::Menu menuCreateSurvey;
    forms::Menu menuOpenSurvey;
    forms::Menu menuCloseSurvey;
    forms::Menu separatorFile1;
    forms::Menu menuSurveyDetails;
    forms::Menu separatorFile2;
    forms::Menu menuPrintQuestions;
    forms::Menu menuExportQuestions;
    forms::Menu menuPrinterSelection;
    forms::Menu separatorFile3;
    forms::Menu menuExitProgram;

    forms::Menu menuEdit;
    forms::Menu menuSurveyOptions;
    forms::Menu menuChangeAddress;
    forms::Menu separatorEdit1;
    forms::Menu menuQuestionText;
    forms::Menu menuFontSize;
    forms::Menu menuFontWinNormal;
    forms::Menu menuFontWinSmall;
    forms::Menu menuFontWinLarge;
    forms::Menu menuFontDosMode;
    forms::Menu menuAlignText;
    forms::Menu menuAlignLeft;
    forms::Menu menuAlignRight;
    forms::Menu menuAlignCenter;
    forms::Menu menuSearchQuestion;
    forms::Menu separatorEdit2;
    forms::Menu menuSkipPatterns;
    forms::Menu menuSetMatrix;

    forms::Menu menuReOrder;
    forms::Menu menuReOrderQuestions;
    forms::Menu menuCreateTopBar;        // the Clone menu
    forms::Menu menuCloneToSurvey;
    forms::Menu menuMerge;
    forms::Menu menuMergeSurvey;

    forms::Menu menuDistribute;
    forms::Menu menuStandalone;
    forms::ControlArray<forms::Menu> menuDiskDrive;   // 0 "To Drive &A", 1 "To Drive &B"
    forms::Menu menuNetwork;
    forms::Menu menuMailDiskette;
    forms::ControlArray<forms::Menu> menuMailDrive;   // 0 "On Drive &A", 1 "On Drive &B"

    forms::Menu menuInternet;
    forms::Menu menuGenerateHTML;
    forms::Menu menuComplexHTML;
    forms::Menu menuGenerateJAVA;

    forms::Menu menuHelp;
    forms::Menu menuHelpHelp;

    // ---- services of the window ----
    // The two states of the window: without a survey and with one open.
    void showNoSurveyState();
    void showSurveyOpenState();
    void fillEditorLists(const EditorLists& lists);
    void showKeywordProgress(int32_t question);
    // The number of the question on view (currentQuestion) in the label and the scroll bar.
    void showQuestionNumber();
    void showProgramPicture();
    // The selection list frame of a reorder or clone, from the program's selection state.
    void showSelectionList();
    // The top-level menus switched off while output work runs, and on again.
    void setMainMenusEnabled(bool on);

    // ---- events ----
    void Form_Load();
    void Form_Resize();
    void Form_Unload(bool& cancel);
    void pictureGlobal_Click();
    void menuCreateSurvey_Click();
    void menuOpenSurvey_Click();
    void menuCloseSurvey_Click();
    void menuSurveyDetails_Click();
    void menuPrintQuestions_Click();
    void menuExportQuestions_Click();
    void menuPrinterSelection_Click();
    void menuExitProgram_Click();
    void menuSurveyOptions_Click();
    void menuChangeAddress_Click();
    void menuQuestionText_Click();
    void menuFontWinNormal_Click();
    void menuFontWinSmall_Click();
    void menuFontWinLarge_Click();
    void menuFontDosMode_Click();
    void menuAlignLeft_Click();
    void menuAlignRight_Click();
    void menuAlignCenter_Click();
    void menuSearchQuestion_Click();
    void menuSkipPatterns_Click();
    void menuSetMatrix_Click();
    void menuReOrderQuestions_Click();
    void menuCloneToSurvey_Click();
    void menuMergeSurvey_Click();
    void menuDiskDrive_Click(int index);
    void menuNetwork_Click();
    void menuMailDrive_Click(int index);
    void menuGenerateHTML_Click();
    void menuComplexHTML_Click();
    void menuGenerateJAVA_Click();
    void menuHelpHelp_Click();
    void listBoxKeywordSelections_Click();

private:
    void placePicture();
    void endProgram();
    // Runs a command of another part of the program while a survey is open.
    void runSurveyCommand(const std::function<void()>& command);
    void setTextSize(int16_t mode);
    void setTextAlignment(int16_t alignment);

    DesignProgram& program_;
};

}  // namespace quillmark
