#pragma once
// The analysis program's main window: the start picture, the survey's counts at the bottom and
// the menu tree. Its Load is the program's start-up; its menus open, close and reset a survey and
// lead into the analysis and respondent-data windows.
#include <cstdint>
#include <string>

#include "platform/forms/forms.h"
#include "tabulon/session.h"

namespace tabulon {

class formMain : public forms::Form {
public:
    formMain(forms::Host& host, Session& session);

    forms::Frame frameStart;
    forms::Image imageGlobal;
    forms::Frame frameReturn;
    forms::Label labelRespondentCount;
    forms::Label labelQuestionCount;

    forms::Menu menuFile;
    forms::Menu menuOpenFile;
    forms::Menu menuCloseFile;
    forms::Menu separator1;
    forms::Menu menuDownloadJDB;
    forms::Menu menuConvertJDB;
    forms::Menu menuUploadToWeb;
    forms::Menu separator2;
    forms::Menu menuPrinterSelection;
    forms::Menu separator3;
    forms::Menu menuExitStudy;

    forms::Menu menuEdit;
    forms::Menu menuResetSurvey;
    forms::Menu separator4;
    forms::Menu menuEditResponses;

    forms::Menu menuAnalysis;
    forms::Menu menuAnalysisFrequency;
    forms::Menu menuAnalysisBanner;
    forms::Menu menuAnalysisCrossTabs;
    forms::Menu menuAnalysisRanking;
    forms::Menu menuAnalysisQuantity;
    forms::Menu menuAnalysisVerbatim;
    forms::Menu menuAnalysisComments;
    forms::Menu menuAnalysisOpenEnd;

    forms::Menu menuPrint;
    forms::Menu menuPrintRespondents;
    forms::Menu menuPrintVerbatim;
    forms::Menu menuPrintComments;
    forms::Menu menuPrintOpenEnd;

    forms::Menu menuExport;
    forms::Menu menuExportStudyData;

    forms::Menu menuImport;
    forms::Menu menuImportStudy;
    forms::Menu menuImportASCII;

    forms::Menu menuMailDisk;
    forms::ControlArray<forms::Menu> menuImportMailDisk;   // 0 "Import Mail Disk &A:", 1 "&B:"

    forms::Menu menuInternet;
    forms::Menu menuDownloadPOS;
    forms::Menu menuImportPost;

    forms::Menu menuHelp;
    forms::Menu menuHelpHelp;

    // ---- services of the window ----
    // Takes the survey menus away during long work (0) and brings them back (any other value).
    void setMainMenus(int16_t show);
    // Caption (title and path) and the two count labels, from the survey header.
    void refreshSurveyCounts();
    // The menus of the two states: without a survey, and with one open.
    void showNoSurveyMenus();
    void showSurveyOpenMenus();
    void showProgramPicture();
    // Imports the posting file chosen (or downloaded) into the open survey.
    void doImportPostings();
    void displaySurveyPicture();

    // ---- events ----
    void Form_Load();
    void Form_Resize();
    void Form_Unload(bool& cancel);
    void imageGlobal_Click();
    void menuOpenFile_Click();
    void menuCloseFile_Click();
    void menuDownloadJDB_Click();
    void menuConvertJDB_Click();
    void menuUploadToWeb_Click();
    void menuPrinterSelection_Click();
    void menuExitStudy_Click();
    void menuEdit_Click();
    void menuResetSurvey_Click();
    void menuEditResponses_Click();
    void menuAnalysis_Click();
    void menuAnalysisFrequency_Click();
    void menuAnalysisBanner_Click();
    void menuAnalysisCrossTabs_Click();
    void menuAnalysisRanking_Click();
    void menuAnalysisQuantity_Click();
    void menuAnalysisComments_Click();
    void menuAnalysisOpenEnd_Click();
    void menuPrint_Click();
    void menuPrintRespondents_Click();
    void menuPrintComments_Click();
    void menuPrintOpenEnd_Click();
    void menuExport_Click();
    void menuExportStudyData_Click();
    void menuImport_Click();
    void menuImportStudy_Click();
    void menuImportASCII_Click();
    void menuImportMailDisk_Click(int index);
    void menuDownloadPOS_Click();
    void menuImportPost_Click();
    void menuHelpHelp_Click();

private:
    // Re-reads the header so that respondents stored meanwhile by other users show.
    void refreshFromHeader();
    bool hasRespondents();
    void fixedChoiceAnalysis(int16_t kind);
    void placePicture();
    void endProgram();

    Session& session_;

    // The steps of building the window.
    void layoutStartScreen();
    void buildMenus();
    void connectEvents();
};

}  // namespace tabulon
