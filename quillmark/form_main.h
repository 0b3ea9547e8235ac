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
    forms::Frame frameStart{*this, "frameStart"};
    forms::Label labelWelcome{frameStart, "labelWelcome"};
    forms::Image pictureGlobal{frameStart, "pictureGlobal"};

    // ---- survey controls ----
    forms::Frame framePullDown{*this, "framePullDown"};
    forms::ComboBox comboBoxKeyword{framePullDown, "comboBoxKeyword"};
    forms::ComboBox comboBoxRatingType{framePullDown, "comboBoxRatingType"};
    forms::ComboBox comboBoxDisplayAnswers{framePullDown, "comboBoxDisplayAnswers"};
    forms::ComboBox comboBoxNumeric{*this, "comboBoxNumeric"};
    forms::ComboBox comboBoxPossibleAnswers{framePullDown, "comboBoxPossibleAnswers"};
    forms::ComboBox comboBoxPossibleLength{framePullDown, "comboBoxPossibleLength"};
    forms::ComboBox comboBoxPossible2Scales{framePullDown, "comboBoxPossible2Scales"};
    forms::ComboBox comboBoxPossibleIsNone{framePullDown, "comboBoxPossibleIsNone"};
    forms::Frame frameReadQuestionStatus{*this, "frameReadQuestionStatus"};
    forms::Label labelReadQuestionNumber{frameReadQuestionStatus, "labelReadQuestionNumber"};
    forms::Label labelQNumberShow{*this, "labelQNumberShow"};
    forms::Label labelQNumberTotal{*this, "labelQNumberTotal"};
    forms::HScrollBar scrollBarQuestion{*this, "scrollBarQuestion"};
    forms::Frame frameKeywordSelections{*this, "frameKeywordSelections"};
    forms::ListBox listBoxKeywordSelections{frameKeywordSelections, "listBoxKeywordSelections"};
    forms::CommandButton buttonAddToList{frameKeywordSelections, "buttonAddToList"};
    forms::CommandButton buttonInsertList{frameKeywordSelections, "buttonInsertList"};
    forms::CommandButton buttonRemoveList{frameKeywordSelections, "buttonRemoveList"};
    forms::CommandButton buttonDoListboxYes{frameKeywordSelections, "buttonDoListboxYes"};
    forms::CommandButton buttonDoListboxCancel{frameKeywordSelections, "buttonDoListboxCancel"};

    // ---- menus ----
    forms::Menu menuFile{*this, "menuFile"};
    forms::Menu menuCreateSurvey{menuFile, "menuCreateSurvey"};
    forms::Menu menuOpenSurvey{menuFile, "menuOpenSurvey"};
    forms::Menu menuCloseSurvey{menuFile, "menuCloseSurvey"};
    forms::Menu separatorFile1{menuFile, "separatorFile1"};
    forms::Menu menuSurveyDetails{menuFile, "menuSurveyDetails"};
    forms::Menu separatorFile2{menuFile, "separatorFile2"};
    forms::Menu menuPrintQuestions{menuFile, "menuPrintQuestions"};
    forms::Menu menuExportQuestions{menuFile, "menuExportQuestions"};
    forms::Menu menuPrinterSelection{menuFile, "menuPrinterSelection"};
    forms::Menu separatorFile3{menuFile, "separatorFile3"};
    forms::Menu menuExitProgram{menuFile, "menuExitProgram"};

    forms::Menu menuEdit{*this, "menuEdit"};
    forms::Menu menuSurveyOptions{menuEdit, "menuSurveyOptions"};
    forms::Menu menuChangeAddress{menuEdit, "menuChangeAddress"};
    forms::Menu separatorEdit1{menuEdit, "separatorEdit1"};
    forms::Menu menuQuestionText{menuEdit, "menuQuestionText"};
    forms::Menu menuFontSize{menuQuestionText, "menuFontSize"};
    forms::Menu menuFontWinNormal{menuFontSize, "menuFontWinNormal"};
    forms::Menu menuFontWinSmall{menuFontSize, "menuFontWinSmall"};
    forms::Menu menuFontWinLarge{menuFontSize, "menuFontWinLarge"};
    forms::Menu menuFontDosMode{menuFontSize, "menuFontDosMode"};
    forms::Menu menuAlignText{menuQuestionText, "menuAlignText"};
    forms::Menu menuAlignLeft{menuAlignText, "menuAlignLeft"};
    forms::Menu menuAlignRight{menuAlignText, "menuAlignRight"};
    forms::Menu menuAlignCenter{menuAlignText, "menuAlignCenter"};
    forms::Menu menuSearchQuestion{menuEdit, "menuSearchQuestion"};
    forms::Menu separatorEdit2{menuEdit, "separatorEdit2"};
    forms::Menu menuSkipPatterns{menuEdit, "menuSkipPatterns"};
    forms::Menu menuSetMatrix{menuEdit, "menuSetMatrix"};

    forms::Menu menuReOrder{*this, "menuReOrder"};
    forms::Menu menuReOrderQuestions{menuReOrder, "menuReOrderQuestions"};
    forms::Menu menuCreateTopBar{*this, "menuCreateTopBar"};        // the Clone menu
    forms::Menu menuCloneToSurvey{menuCreateTopBar, "menuCloneToSurvey"};
    forms::Menu menuMerge{*this, "menuMerge"};
    forms::Menu menuMergeSurvey{menuMerge, "menuMergeSurvey"};

    forms::Menu menuDistribute{*this, "menuDistribute"};
    forms::Menu menuStandalone{menuDistribute, "menuStandalone"};
    forms::ControlArray<forms::Menu> menuDiskDrive{menuStandalone, "menuDiskDrive", 0, 1};   // 0 "To Drive &A", 1 "To Drive &B"
    forms::Menu menuNetwork{menuDistribute, "menuNetwork"};
    forms::Menu menuMailDiskette{menuDistribute, "menuMailDiskette"};
    forms::ControlArray<forms::Menu> menuMailDrive{menuMailDiskette, "menuMailDrive", 0, 1};   // 0 "On Drive &A", 1 "On Drive &B"

    forms::Menu menuInternet{*this, "menuInternet"};
    forms::Menu menuGenerateHTML{menuInternet, "menuGenerateHTML"};
    forms::Menu menuComplexHTML{menuInternet, "menuComplexHTML"};
    forms::Menu menuGenerateJAVA{menuInternet, "menuGenerateJAVA"};

    forms::Menu menuHelp{*this, "menuHelp"};
    forms::Menu menuHelpHelp{menuHelp, "menuHelpHelp"};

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
    // The steps of building the window.
    void layoutStartFrame();
    void layoutSurveyControls();
    void layoutSelectionList();
    void captionFileAndEditMenus();
    void captionOtherMenus();
    void connectEvents();

    void placePicture();
    void endProgram();
    // Runs a command of another part of the program while a survey is open.
    void runSurveyCommand(void (DesignCommands::*command)());
    void setTextSize(int16_t mode);
    void setTextAlignment(int16_t alignment);

    DesignProgram& program_;
};

}  // namespace quillmark
