/*
 * Runs the commands that take respondents' answers out of a survey or into it, and the one that
 * turns a JDB file into a survey. The commands fill shared state in Session, let the user confirm
 * it in a modal dialog, and then pass that state to the export, import or conversion procedure.
 * The dialogs answer through flags in the same state, where -1 means yes, so a flag is tested
 * after its dialog has closed and before the work starts. In the export and the conversion,
 * reshowDialog at -1 after the work brings the dialog back for another try.
 */
#include "tabulon/data_commands.h"

#include <string>

#include "core/proposed_names.h"
#include "tabulon/export_data.h"
#include "tabulon/form_main.h"
#include "tabulon/respondent-data/form_jdb2sdb.h"
#include "tabulon/respondent-data/jdb_conversion.h"
#include "tabulon/respondent-data/posting_import.h"
#include "tabulon/respondent-data/tab_export.h"
#include "tabulon/respondent-data/tab_import.h"
#include "tabulon/survey_closing.h"

namespace tabulon {

namespace {

// Shows the file-open dialog with `caption` and `pattern` (also typed into its name box and fully
// selected), unloads it and hands the choice to the import procedures.
void chooseImportFile(Session& s, const std::string& caption, const std::string& pattern) {
    {
        // The reference lives only inside this block, so nothing below can use it once the dialog
        // has been unloaded.
        auto& dialog = s.formOpenfile.get();
        dialog.setCaption(caption);
        dialog.FileListBox.setPattern(pattern);
        dialog.TextBox.setText(pattern);
        dialog.TextBox.selectAll();
    }
    s.formOpenfile->showModal();
    s.formOpenfile.unload();
    s.takeOpenFileChoice();
}

void hideSurveyMenus(Session& s) {
    if (s.progress.setMainMenus) s.progress.setMainMenus(0);
}

}  // namespace

void exportSurveyData(Session& s) { exportSurveyData(s, 1, s.lastRespondent()); }

void exportSurveyData(Session& s, int32_t from, int32_t to) {
    RespondentDataState& d = s.data;
    s.host.setPointer(forms::Pointer::Hourglass);
    // Set before the dialog is loaded, because ExportData::Form_Load copies this path into the
    // file name box.
    d.workPath = core::proposedPathBeside(s.sdbPath, ".exp", "export file");
    d.exportFromRespondent = from;
    d.exportToRespondent = to;
    d.fromQuestion = 1;
    d.toQuestion = s.surveyHeader.questionCount;
    {
        ExportData& dialog = s.ExportData.get();
        dialog.textBoxPrntstart.setText(std::to_string(d.exportFromRespondent));
        dialog.textBoxPrntstop.setText(std::to_string(d.exportToRespondent));
        dialog.textBoxQuestionStart.setText(std::to_string(d.fromQuestion));
        dialog.textBoxQuestionStop.setText(std::to_string(d.toQuestion));
    }
    do {
        s.ExportData->showModal();
        s.ExportData.unload();
        s.host.doEvents();
        // Cancel, and OK with no kind of answer ticked, both leave 0 here, and the loop ends
        // without an export.
        if (d.exportAccepted != -1) break;
        // The program has one question range: the analysis and print commands see the export's.
        s.analysis.fromQuestion = d.fromQuestion;
        s.analysis.toQuestion = d.toQuestion;
        // Cleared right before the export, so that a -1 found at the end of the loop comes from
        // this run.
        s.reshowDialog = 0;
        exportResponses(d);
        s.Status.unload();
    } while (s.reshowDialog == -1);
    s.reshowDialog = 0;
    s.host.setPointer(forms::Pointer::Default);
}

void importTextResponses(Session& s) {
    RespondentDataState& d = s.data;
    s.host.setPointer(forms::Pointer::Hourglass);
    chooseImportFile(s, "Import ASCII Response Data", "*.exp");
    if (d.fileChosen == -1) {
        s.host.setPointer(forms::Pointer::Hourglass);
        hideSurveyMenus(s);
        // Other commands use the Status window too, so its captions and visible parts are set for
        // this import before beginWork().
        core::Status& status = s.Status.get();
        status.setCaption("Import: " + d.chosenFolder + d.chosenFileName);
        status.labelProcessingStatus.setCaption("Completion Status");
        status.labelProcessingTopCat.setCaption("Verifying Responses at Record:");
        status.buttonCancelPrint.setVisible(false);
        status.labelProcessingTopCat.setVisible(true);
        status.labelProcessingSubCat.setVisible(true);
        status.labelProcessingQuestion.setVisible(false);
        status.beginWork();
        importASCIIResponses(d);
    }
    // Runs after a cancelled choice as well; sourceOpen alone decides whether there is a file to
    // close and a progress window to unload.
    if (d.sourceOpen == -1) {
        d.sourceFile.close();
        d.sourceOpen = 0;
        s.Status.unload();
    }
    s.host.setPointer(forms::Pointer::Arrow);
}

void importPostingFile(Session& s) {
    chooseImportFile(s, "Import POST Response Data", "*.pos");
    // The path is put together even after a cancel, since doImportPostings tests fileChosen before
    // it does anything with it. No separator is added between the two parts.
    s.data.sourcePath = s.data.chosenFolder + s.data.chosenFileName;
    doImportPostings(s);
}

void doImportPostings(Session& s) {
    RespondentDataState& d = s.data;
    if (d.fileChosen == -1) {
        s.host.setPointer(forms::Pointer::Hourglass);
        hideSurveyMenus(s);
        parsePostingFile(d);
        if (d.sourceOpen == -1) {
            d.closeImportFiles();   // the source and the work file; clears sourceOpen
            s.Status.unload();
        }
    }
    s.host.setPointer(forms::Pointer::Arrow);
}

void convertJdbFile(Session& s) {
    chooseImportFile(s, "Make SDB Survey File from JDB File", "*.jdb");
    if (s.data.fileChosen == -1) {
        s.javaConversion.jdbPath = s.data.chosenFolder + s.data.chosenFileName;
        s.javaConversion.targetPath = s.javaConversion.jdbPath;
        convertThisJDB(s);
    }
}

void convertThisJDB(Session& s) {
    JavaConversionState& c = s.javaConversion;
    // Leaves before the closing steps at the end, so an open survey stays open when no file was
    // chosen. A cancel in the target name dialog only ends the loop and still closes the survey.
    if (s.data.fileChosen != -1) return;
    c.targetPath = surveyDefinitionName(c.jdbPath);
    do {
        s.formJDB2SDB->showModal();
        s.host.doEvents();
        if (c.convertAccepted != -1) break;
        s.reshowDialog = 0;
        s.host.doEvents();
        convertJDBToSDB(c);
        s.Status.unload();
    } while (s.reshowDialog == -1);
    s.reshowDialog = 0;
    // Unloading Status showed the survey menus: the window goes back to the no-survey state.
    if (auto* main = s.formMain.ifLoaded()) {
        // Runs closeSurvey on the main window's session, as the other branch does directly. File
        // and Help are enabled separately because setMainMenus(0) disables them and
        // showNoSurveyMenus does not touch them.
        main->menuCloseFile_Click();
        main->menuFile.setEnabled(true);
        main->menuHelp.setEnabled(true);
    } else {
        closeSurvey(s);
    }
}

}  // namespace tabulon
