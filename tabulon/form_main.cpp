/*
 * Drives the program's main window: the start screen with its picture and counts, the menus, and
 * the start and end of the program. Menu commands check what they need, set the request in Session
 * and hand over to the procedure that does the work, so little is computed here. Two sets of
 * methods keep the menus in step with the survey: showNoSurveyMenus and showSurveyOpenMenus switch
 * between the two states, and setMainMenus turns the menu bar off and on around longer work. The
 * counts and the caption come from the survey header in memory, which refreshFromHeader reads
 * again when one of the main survey menus is clicked.
 */
#include "tabulon/form_main.h"

#include "core/file_error.h"
#include "core/question_reader.h"
#include "core/survey_names.h"
#include "platform/basic/basic.h"
#include "platform/files/files.h"
#include "tabulon/data_commands.h"
#include "tabulon/print_respondents.h"
#include "tabulon/respondent-data/answers.h"
#include "tabulon/respondent-data/questions.h"
#include "tabulon/survey_closing.h"
#include "tabulon/survey_opening.h"

namespace tabulon {

namespace {

// The one size the window may have. The constructor sets it and Form_Resize restores it, and the
// positions in layoutStartScreen are fixed numbers that fit it.
constexpr double MainWidth = 12000;
constexpr double MainHeight = 8580;

// Removes blanks at both ends but no tabs or line ends. For "  Staff survey " the first kept
// position is 2 and the last is 13, so 12 characters remain; a text of blanks only gives an empty
// string.
std::string trimBlanks(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

}  // namespace

// A menu item takes its menu as parent, and a submenu item its submenu, so parents have to be
// declared before their children in the class; C++ initializes members in declaration order. The
// menus are built before the events are connected.
formMain::formMain(forms::Host& host, Session& session)
    : forms::Form(host, "formMain"),
      frameStart(*this, "frameStart"),
      imageGlobal(frameStart, "imageGlobal"),
      frameReturn(*this, "frameReturn"),
      labelRespondentCount(frameReturn, "labelRespondentCount"),
      labelQuestionCount(frameReturn, "labelQuestionCount"),
      menuFile(*this, "menuFile"),
      menuOpenFile(menuFile, "menuOpenFile"),
      menuCloseFile(menuFile, "menuCloseFile"),
      separator1(menuFile, "separator1"),
      menuDownloadJDB(menuFile, "menuDownloadJDB"),
      menuConvertJDB(menuFile, "menuConvertJDB"),
      menuUploadToWeb(menuFile, "menuUploadToWeb"),
      separator2(menuFile, "separator2"),
      menuPrinterSelection(menuFile, "menuPrinterSelection"),
      separator3(menuFile, "separator3"),
      menuExitStudy(menuFile, "menuExitStudy"),
      menuEdit(*this, "menuEdit"),
      menuResetSurvey(menuEdit, "menuResetSurvey"),
      separator4(menuEdit, "separator4"),
      menuEditResponses(menuEdit, "menuEditResponses"),
      menuAnalysis(*this, "menuAnalysis"),
      menuAnalysisFrequency(menuAnalysis, "menuAnalysisFrequency"),
      menuAnalysisBanner(menuAnalysis, "menuAnalysisBanner"),
      menuAnalysisCrossTabs(menuAnalysis, "menuAnalysisCrossTabs"),
      menuAnalysisRanking(menuAnalysis, "menuAnalysisRanking"),
      menuAnalysisQuantity(menuAnalysis, "menuAnalysisQuantity"),
      menuAnalysisVerbatim(menuAnalysis, "menuAnalysisVerbatim"),
      menuAnalysisComments(menuAnalysisVerbatim, "menuAnalysisComments"),
      menuAnalysisOpenEnd(menuAnalysisVerbatim, "menuAnalysisOpenEnd"),
      menuPrint(*this, "menuPrint"),
      menuPrintRespondents(menuPrint, "menuPrintRespondents"),
      menuPrintVerbatim(menuPrint, "menuPrintVerbatim"),
      menuPrintComments(menuPrintVerbatim, "menuPrintComments"),
      menuPrintOpenEnd(menuPrintVerbatim, "menuPrintOpenEnd"),
      menuExport(*this, "menuExport"),
      menuExportStudyData(menuExport, "menuExportStudyData"),
      menuImport(*this, "menuImport"),
      menuImportStudy(menuImport, "menuImportStudy"),
      menuImportASCII(menuImport, "menuImportASCII"),
      menuMailDisk(*this, "menuMailDisk"),
      menuImportMailDisk(menuMailDisk, "menuImportMailDisk", 0, 1),
      menuInternet(*this, "menuInternet"),
      menuDownloadPOS(menuInternet, "menuDownloadPOS"),
      menuImportPost(menuInternet, "menuImportPost"),
      menuHelp(*this, "menuHelp"),
      menuHelpHelp(menuHelp, "menuHelpHelp"),
      session_(session) {
    setCaption("Tabulon Enterprise Edition");
    core::useHelpPage(*this, core::Program::Tabulon);
    // The border can be dragged; the window snaps back to its size (see Form_Resize).
    setBorderStyle(forms::BorderStyle::Sizable);
    // Form_Resize acts only in the normal window state, so a maximized window would escape the
    // fixed size.
    setMaxButton(false);
    move(0, 0, MainWidth, MainHeight);
    forms::Font bold;
    bold.bold = true;
    setFont(bold);
    layoutStartScreen();
    buildMenus();
    connectEvents();
}

// The start screen: the program's picture and the counts of respondents and questions under it.
void formMain::layoutStartScreen() {
    frameStart.setCaption("");
    frameStart.move(0, -90, 11940, 7575);
    imageGlobal.move(3990, 1815, 4095, 2625);
    frameReturn.setCaption("");
    frameReturn.move(15, 7410, 11865, 345);
    forms::Font regular;
    // The window's font is bold; the two count labels get a plain one of their own.
    for (forms::Label* label : {&labelRespondentCount, &labelQuestionCount}) {
        label->setFont(regular);
        label->setAlignment(forms::Alignment::Center);
    }
    labelRespondentCount.move(45, 120, 4710, 195);
    labelQuestionCount.move(7080, 120, 4710, 195);
}

// The menus' captions; the menus that need an open survey start hidden.
void formMain::buildMenus() {
    // The character after & is the item's keyboard letter, so it should differ from its
    // neighbours' within one menu. A caption of a single dash makes a separator line.
    menuFile.setCaption("&File");
    menuOpenFile.setCaption("&Open Survey");
    menuCloseFile.setCaption("&Close Survey");
    // Matches showNoSurveyMenus: without an open survey there is nothing to close.
    menuCloseFile.setEnabled(false);
    separator1.setCaption("-");
    menuDownloadJDB.setCaption("&Download JDB");
    menuConvertJDB.setCaption("Con&vert a JDB");
    menuUploadToWeb.setCaption("&Upload to Web");
    separator2.setCaption("-");
    menuPrinterSelection.setCaption("&Printer Setup");
    separator3.setCaption("-");
    menuExitStudy.setCaption("E&xit Tabulon");

    menuEdit.setCaption("&Edit");
    menuResetSurvey.setCaption("R&eset Survey database");
    separator4.setCaption("-");
    menuEditResponses.setCaption("&Respondent's Answers");

    menuAnalysis.setCaption("&Analysis");
    menuAnalysisFrequency.setCaption("&Frequency...(1-Way)");
    menuAnalysisBanner.setCaption("&Banner........(2-Way)");
    menuAnalysisCrossTabs.setCaption("&Cross Tabs..(3-Way)");
    menuAnalysisRanking.setCaption("&Ranking - Frequency");
    menuAnalysisQuantity.setCaption("&Multi-Field (Numeric)");
    menuAnalysisVerbatim.setCaption("&Verbatim.......(Text)");
    menuAnalysisComments.setCaption("&Comments");
    menuAnalysisOpenEnd.setCaption("&Open Ended");

    menuPrint.setCaption("&Print");
    menuPrintRespondents.setCaption("&Respondents");
    menuPrintVerbatim.setCaption("&Verbatim");
    menuPrintComments.setCaption("&Comments");
    menuPrintOpenEnd.setCaption("&Open Ended");

    menuExport.setCaption("E&xport");
    menuExportStudyData.setCaption("&Respondent's Answers");

    menuImport.setCaption("&Import");
    menuImportStudy.setCaption("Another &Orvaliscope Survey");
    menuImportASCII.setCaption("A TAB Delimited &ASCII File");

    menuMailDisk.setCaption("&Mail Diskette");
    // The index is passed on unchanged to Session's import as the drive, so 0 has to stay A: and 1
    // has to stay B:.
    menuImportMailDisk(0).setCaption("Import Mail Disk &A:");
    menuImportMailDisk(1).setCaption("Import Mail Disk &B:");

    menuInternet.setCaption("I&nternet");
    menuDownloadPOS.setCaption("&Download Postings");
    // Hidden until showSurveyOpenMenus makes it visible. After that, hiding the whole Internet
    // menu is what takes it off the screen.
    menuDownloadPOS.setVisible(false);
    menuImportPost.setCaption("Process &Postings");

    menuHelp.setCaption("&Help");
    menuHelpHelp.setCaption("&Help - Tabulon");

    // The same seven menus are listed in setMainMenus, showNoSurveyMenus and showSurveyOpenMenus.
    // A new menu that needs an open survey has to be added to all four lists, or it will stay
    // visible or hidden at the wrong time.
    for (forms::Menu* m : {&menuEdit, &menuAnalysis, &menuPrint, &menuExport, &menuImport, &menuMailDisk,
                           &menuInternet})
        m->setVisible(false);
}

// The window's events and the menu commands.
void formMain::connectEvents() {
    onLoad = [this] { Form_Load(); };
    onResize = [this] { Form_Resize(); };
    onUnload = [this](bool& cancel) { Form_Unload(cancel); };
    imageGlobal.onClick = [this] { imageGlobal_Click(); };
    menuOpenFile.onClick = [this] { menuOpenFile_Click(); };
    menuCloseFile.onClick = [this] { menuCloseFile_Click(); };
    menuDownloadJDB.onClick = [this] { menuDownloadJDB_Click(); };
    menuConvertJDB.onClick = [this] { menuConvertJDB_Click(); };
    menuUploadToWeb.onClick = [this] { menuUploadToWeb_Click(); };
    menuPrinterSelection.onClick = [this] { menuPrinterSelection_Click(); };
    menuExitStudy.onClick = [this] { menuExitStudy_Click(); };
    // Edit, Analysis, Print, Export and Import have a handler on the menu itself, which rereads
    // the header before a command in it is chosen. Mail Diskette and Internet have none.
    menuEdit.onClick = [this] { menuEdit_Click(); };
    menuResetSurvey.onClick = [this] { menuResetSurvey_Click(); };
    menuEditResponses.onClick = [this] { menuEditResponses_Click(); };
    menuAnalysis.onClick = [this] { menuAnalysis_Click(); };
    menuAnalysisFrequency.onClick = [this] { menuAnalysisFrequency_Click(); };
    menuAnalysisBanner.onClick = [this] { menuAnalysisBanner_Click(); };
    menuAnalysisCrossTabs.onClick = [this] { menuAnalysisCrossTabs_Click(); };
    menuAnalysisRanking.onClick = [this] { menuAnalysisRanking_Click(); };
    menuAnalysisQuantity.onClick = [this] { menuAnalysisQuantity_Click(); };
    menuAnalysisComments.onClick = [this] { menuAnalysisComments_Click(); };
    menuAnalysisOpenEnd.onClick = [this] { menuAnalysisOpenEnd_Click(); };
    menuPrint.onClick = [this] { menuPrint_Click(); };
    menuPrintRespondents.onClick = [this] { menuPrintRespondents_Click(); };
    menuPrintComments.onClick = [this] { menuPrintComments_Click(); };
    menuPrintOpenEnd.onClick = [this] { menuPrintOpenEnd_Click(); };
    menuExport.onClick = [this] { menuExport_Click(); };
    menuExportStudyData.onClick = [this] { menuExportStudyData_Click(); };
    menuImport.onClick = [this] { menuImport_Click(); };
    menuImportStudy.onClick = [this] { menuImportStudy_Click(); };
    menuImportASCII.onClick = [this] { menuImportASCII_Click(); };
    menuImportMailDisk.onClick = [this](int index) { menuImportMailDisk_Click(index); };
    menuDownloadPOS.onClick = [this] { menuDownloadPOS_Click(); };
    menuImportPost.onClick = [this] { menuImportPost_Click(); };
    menuHelpHelp.onClick = [this] { menuHelpHelp_Click(); };
}

// ---- start-up, window, exit -------------------------------------------------------------------

void formMain::Form_Load() {
    // The start picture is loaded first and may be replaced later: a survey named on the command
    // line is opened at the end of this method, when the window already has its place.
    showProgramPicture();
    session_.setStartupDefaults();
    // Centres the window across the screen at its top edge. On a screen 15360 units wide, the left
    // edge is (15360 - 12000) / 2 = 1680.
    move((host().screenWidth() - width()) / 2, 0);

    // No other window of the program is loaded at start.
    session_.formOpenfile.unload();
    session_.Status.unload();

    if (!session_.commandLine.empty()) {
        // The whole command line is the survey's path, taken as it stands.
        session_.openFile.fileChosen = -1;
        // The folder is emptied so that one from an earlier choice cannot be combined with the
        // full path. The flag and the two fields are the same ones the file-open dialog's choice
        // is read from.
        session_.openFile.chosenFolder.clear();
        session_.openFile.chosenFileName = session_.commandLine;
        runSurveyOpen(session_);
    }
    host().setPointer(forms::Pointer::Arrow);
}

void formMain::Form_Resize() {
    // A minimized window has another size for good reason and is left alone.
    if (windowState() != forms::WindowState::Normal) return;
    // Moving the window can raise the resize event again. The comparison ends that, because the
    // second call finds the right size and does nothing. The position the user chose is kept.
    if (width() != MainWidth || height() != MainHeight) move(left(), top(), MainWidth, MainHeight);
}

// The cancel argument is not used, so nothing in this handler stops the window from closing.
// endProgram goes through the same steps for the Exit command; a step added to one usually belongs
// in the other.
void formMain::Form_Unload(bool& /*cancel*/) {
    // Every change was written when it was made, except a reviewed respondent not yet stored:
    // the review window offers it before the files close.
    session_.review.Questions.unload();
    session_.review.Answers.unload();
    session_.closeAllFiles();
    session_.programEnded = true;
    // Loops over a copy of the host's list, because ending a form may change the list itself. This
    // window is left out, since it is already being unloaded.
    for (forms::Form* f : std::vector<forms::Form*>(host().loadedForms()))
        if (f != this) f->endInstance();
}

// Ends the program from the menu, where no unload of this window is under way. So the window has
// to end itself, and it does so last, after the files are closed and the other forms are gone.
void formMain::endProgram() {
    session_.review.Questions.unload();
    session_.review.Answers.unload();
    session_.closeAllFiles();
    session_.programEnded = true;
    for (forms::Form* f : std::vector<forms::Form*>(host().loadedForms()))
        if (f != this) f->endInstance();
    endInstance();
}

void formMain::menuExitStudy_Click() { endProgram(); }

void formMain::menuHelpHelp_Click() { core::showHelp(host(), core::Program::Tabulon); }

void formMain::menuPrinterSelection_Click() {
    // The chosen printer becomes the default printer; whatever happens in the dialog, the next
    // print set-up starts from the default margins.
    try {
        host().printerDialog();
    } catch (...) {
        // A dialog that fails leaves the default printer as it was, which is all a cancel does too.
    }
    session_.resetPrintMargins = -1;
}

// ---- services ---------------------------------------------------------------------------------

void formMain::setMainMenus(int16_t show) {
    // Any value other than 0 counts as on. File and Help stay visible and are only disabled, while
    // the seven survey menus disappear. The items inside File keep their own states, so turning
    // the menus on again does not change which of them can be used.
    const bool on = show != 0;
    menuFile.setEnabled(on);
    menuHelp.setEnabled(on);
    for (forms::Menu* m : {&menuEdit, &menuAnalysis, &menuPrint, &menuExport, &menuImport, &menuMailDisk,
                           &menuInternet})
        m->setVisible(on);
}

// Uses the header as it stands in memory and reads nothing from the file; refreshFromHeader is the
// way to get fresh numbers. A title of "Staff survey " and the path /data/staff.sdb give the
// caption "Staff survey /data/staff.sdb".
void formMain::refreshSurveyCounts() {
    const core::SurveyHeader& h = session_.surveyHeader;
    setCaption(trimBlanks(h.surveyTitle) + " " + session_.sdbPath);
    labelQuestionCount.setCaption(std::to_string(h.questionCount) + " Questions");
    labelRespondentCount.setCaption(std::to_string(h.respondentCount) + " Respondents");
}

// The counterpart of showSurveyOpenMenus. It sets the items inside File but not File itself, which
// setMainMenus may have disabled.
void formMain::showNoSurveyMenus() {
    menuOpenFile.setEnabled(true);
    menuDownloadJDB.setEnabled(true);
    menuConvertJDB.setEnabled(true);
    menuUploadToWeb.setEnabled(true);
    menuCloseFile.setEnabled(false);
    for (forms::Menu* m : {&menuEdit, &menuAnalysis, &menuPrint, &menuExport, &menuImport, &menuMailDisk,
                           &menuInternet})
        m->setVisible(false);
}

// Only one survey is open at a time, so Open, Download and Convert are disabled until Close has
// been used. Upload to Web is not touched and keeps the state it had.
void formMain::showSurveyOpenMenus() {
    menuOpenFile.setEnabled(false);
    menuCloseFile.setEnabled(true);
    menuDownloadJDB.setVisible(true);
    menuDownloadJDB.setEnabled(false);
    menuConvertJDB.setVisible(true);
    menuConvertJDB.setEnabled(false);
    for (forms::Menu* m : {&menuEdit, &menuAnalysis, &menuPrint, &menuExport, &menuImport, &menuMailDisk,
                           &menuInternet})
        m->setVisible(true);
    menuDownloadPOS.setVisible(true);
    // Comments can be read only from an open text store of a survey that collects them.
    const bool comments = session_.tdbOpen() && session_.surveyHeader.surveyOptions.commentsEnabled == 1;
    menuPrintComments.setEnabled(comments);
    menuAnalysisComments.setEnabled(comments);
    // Open ended answers do not depend on the comment option, so these two items are enabled for
    // every open survey.
    menuPrintOpenEnd.setEnabled(true);
    menuAnalysisOpenEnd.setEnabled(true);
}

// Needs a loaded picture, because it measures the one in imageGlobal. A picture of 100 by 100
// pixels at 15 twips per pixel is 1500 twips each way; in the frame of 11940 by 7575 it is placed
// at left 5219.75 and top 3097.5. One of 9000 twips in height would start at -652.5 and is put at
// 0 instead.
void formMain::placePicture() {
    const forms::Picture& p = imageGlobal.picture();
    const double h = p.heightPx * host().twipsPerPixel();
    const double w = p.widthPx * host().twipsPerPixel();
    double top = (frameStart.height() - h) / 2 + 60;
    if (top < 0) top = 0;
    imageGlobal.move((frameStart.width() - w - 0.5) / 2, top);
}

void formMain::showProgramPicture() {
    // Lets waiting events such as the first drawing of the window run before the picture is read.
    host().doEvents();
    host().setPointer(forms::Pointer::Hourglass);
    std::string folder = session_.programFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Closing slashes are cut off so that the path gets exactly one. "/opt/tabulon//" leads to
    // /opt/tabulon/Tabulon.bmp, and the root folder "/" to /Tabulon.bmp. An empty folder would
    // lead to the root as well, which is why the test below rules it out.
    const std::string path = (folder == "/" ? "" : folder) + "/Tabulon.bmp";
    // Stays 0 unless the load below succeeds. displaySurveyPicture relies on it to know whether
    // there is a start picture to fall back on.
    session_.programPictureShown = 0;
    imageGlobal.setVisible(false);
    if (!session_.programFolder.empty() && files::exists(path)) {
        try {
            imageGlobal.loadPicture(files::resolveCase(path));
            session_.programPictureShown = -1;
            placePicture();
            imageGlobal.setVisible(true);
        } catch (const basic::BasicError&) {
            // A damaged picture is not shown; the window works without it.
            imageGlobal.clearPicture();
        }
    }
    host().setPointer(forms::Pointer::Default);
}

// Looks for a .BMP file with the survey's name beside the survey. surveyPictureShown is set only
// after that picture has been loaded and placed, so each early return leaves it as it was.
void formMain::displaySurveyPicture() {
    const std::string path = core::siblingPath(session_.sdbPath, ".BMP");
    // A start picture under a survey's name (this one's or any listed as a survey) is no picture:
    // it is neither read nor shown.
    if (!core::fileBesideTheSurveyProblem(session_.sdbPath, path, "start picture").empty() || !files::exists(path)) {
        // Without a start picture the image is hidden, because there would be nothing to show in
        // it.
        imageGlobal.setVisible(session_.programPictureShown != 0);
        return;
    }
    try {
        imageGlobal.loadPicture(files::resolveCase(path));
    } catch (const basic::BasicError&) {
        // A damaged survey picture: the start picture (if any) stays.
        imageGlobal.setVisible(session_.programPictureShown != 0);
        return;
    }
    placePicture();
    imageGlobal.setVisible(true);
    session_.surveyPictureShown = -1;
}

// ---- open, close, reset ----------------------------------------------------------------------

void formMain::imageGlobal_Click() {
    // A click on the picture is a shortcut for Open Survey. While a survey is open it does
    // nothing, just as the menu item is disabled then.
    if (!session_.sdbOpen()) menuOpenFile_Click();
}

// Sets up the same file-open dialog the import commands use, so caption, pattern and name box are
// set every time. The choice is read from Session after the dialog has been unloaded.
void formMain::menuOpenFile_Click() {
    host().setPointer(forms::Pointer::Hourglass);
    {
        auto& dialog = session_.formOpenfile.get();
        dialog.setCaption("Select a Survey");
        dialog.FileListBox.setPattern("*.sdb");
        dialog.TextBox.setText("*.sdb");
        dialog.TextBox.selectAll();
    }
    session_.formOpenfile->showModal();
    session_.formOpenfile.unload();
    // A cancelled dialog leaves 0 here, and no survey is opened.
    if (session_.openFile.fileChosen != 0) runSurveyOpen(session_);
}

// Also called by convertThisJDB after a conversion, not just from the menu.
void formMain::menuCloseFile_Click() { closeSurvey(session_); }

void formMain::menuResetSurvey_Click() { resetSurvey(session_); }

// ---- commands of the analysis and respondent-data windows -----------------------------------

void formMain::refreshFromHeader() {
    // Asks for question 0, after which the counts are taken from the header. If no survey is open
    // or the read fails, the caption and the counts on screen stay as they are.
    if (!session_.sdbOpen()) return;
    if (core::loadQuestion(session_, 0, false) == core::ReadStatus::Read) refreshSurveyCounts();
}

// Tests the header in memory. The commands in Analysis and Print can rely on it because a click on
// those menus has already reread it.
bool formMain::hasRespondents() { return session_.surveyHeader.respondentCount > 0; }

void formMain::menuEdit_Click() { refreshFromHeader(); }
void formMain::menuAnalysis_Click() { refreshFromHeader(); }
void formMain::menuPrint_Click() { refreshFromHeader(); }
void formMain::menuExport_Click() { refreshFromHeader(); }
void formMain::menuImport_Click() { refreshFromHeader(); }

// Shared start of the five analyses of fixed choice questions. Questions picked for an earlier
// analysis are forgotten first, and all settings have to be in place before the last call, which
// gets no arguments.
void formMain::fixedChoiceAnalysis(int16_t kind) {
    if (!hasRespondents()) {
        host().msgBox("There are no Responses to display. ", forms::MsgButtons::OK, forms::MsgIcon::Information,
                      "Response Information Message");
        return;
    }
    session_.pickedQuestionCount = 0;
    session_.analysis.analysisKind = kind;
    session_.analysisSource = 1;
    session_.analysisOrigin = 2;
    session_.fixedChoiceAnalysis();
}

// The kind numbers follow neither the order of the menu nor the 1-, 2- and 3-way captions:
// frequency is 3, banner 1, cross tabs 2, ranking 5 and multi-field 6.
void formMain::menuAnalysisFrequency_Click() { fixedChoiceAnalysis(3); }
void formMain::menuAnalysisBanner_Click() { fixedChoiceAnalysis(1); }
void formMain::menuAnalysisCrossTabs_Click() { fixedChoiceAnalysis(2); }
void formMain::menuAnalysisRanking_Click() { fixedChoiceAnalysis(5); }
void formMain::menuAnalysisQuantity_Click() { fixedChoiceAnalysis(6); }

void formMain::menuAnalysisComments_Click() {
    if (!hasRespondents()) {
        host().msgBox("There are no Responses to display. ", forms::MsgButtons::OK, forms::MsgIcon::Information,
                      "Response Information Message");
        return;
    }
    // Kind 3 is also what a frequency analysis uses. The source tells them apart: 1 for fixed
    // choices, 2 for comments and 3 for open ended answers.
    session_.analysis.analysisKind = 3;
    session_.analysisSource = 2;
    session_.analysisOrigin = 1;
    session_.commentAnalysis();
}

void formMain::menuAnalysisOpenEnd_Click() {
    if (!hasRespondents()) {
        host().msgBox("There are no Responses to display. ", forms::MsgButtons::OK, forms::MsgIcon::Information,
                      "Response Information Message");
        return;
    }
    session_.analysis.analysisKind = 3;
    // Differs from the comment analysis only in this source number and in the procedure called.
    session_.analysisSource = 3;
    session_.analysisOrigin = 1;
    session_.openEndedAnalysis();
}

void formMain::menuEditResponses_Click() {
    session_.editResponses();
}

void formMain::menuExportStudyData_Click() {
    session_.exportResponses();
}

void formMain::menuImportStudy_Click() {
    session_.mergeSurvey();
}

void formMain::menuImportASCII_Click() {
    session_.importText();
}

void formMain::menuImportMailDisk_Click(int index) {
    session_.importMailDisk(index);
}

void formMain::menuDownloadPOS_Click() {
    session_.downloadPostings();
}

// The namespace has to be written out. Inside the class the plain name finds this member, which
// takes no argument, and hides the function in data_commands.cpp.
void formMain::doImportPostings() { tabulon::doImportPostings(session_); }

void formMain::menuImportPost_Click() {
    session_.importPostings();
}

void formMain::menuPrintRespondents_Click() {
    // The question count is tested on the header in memory, before anything is read from the file.
    if (session_.surveyHeader.questionCount <= 0) {
        host().msgBox("There are No Questions to Print", forms::MsgButtons::OK, forms::MsgIcon::None,
                      "Print Question Information Message");
        return;
    }
    // Brings the respondent count up to date for the test that follows, even if this command was
    // reached without a click on the Print menu.
    refreshFromHeader();
    if (!hasRespondents()) {
        // Without stored responses the dialog would lead to an empty printout.
        host().msgBox("There are no responses to print. ", forms::MsgButtons::OK, forms::MsgIcon::Information,
                      "Print Answers Message");
        return;
    }
    printAllRespondents(session_);
}

void formMain::menuPrintComments_Click() {
    if (!hasRespondents()) {
        host().msgBox("There are No Comments to Print", forms::MsgButtons::OK, forms::MsgIcon::None,
                      "Print Comment Information Message");
        return;
    }
    // Comments and open ended texts are printed by choice of these two flags. Each command sets
    // both, so exactly one is -1 and nothing remains from the print before.
    session_.verbatimComments = -1;
    session_.verbatimOpenEnded = 0;
    session_.printComments();
}

void formMain::menuPrintOpenEnd_Click() {
    if (!hasRespondents()) {
        host().msgBox("There are No Responses to Print", forms::MsgButtons::OK, forms::MsgIcon::None,
                      "Print Response Information Message");
        return;
    }
    // The reverse of menuPrintComments_Click: the open ended flag is set and the comment flag
    // cleared.
    session_.verbatimOpenEnded = -1;
    session_.verbatimComments = 0;
    session_.printOpenEnded();
}

// No test for an open survey is made here or in the conversion; the menu states keep both commands
// out of reach while one is open.
void formMain::menuDownloadJDB_Click() {
    session_.downloadJdb();
}

void formMain::menuConvertJDB_Click() {
    session_.convertJdb();
}

void formMain::menuUploadToWeb_Click() {
    session_.uploadToWeb();
}

}  // namespace tabulon
