#pragma once
// The analysis program's state: everything the program keeps between events, from the open
// survey (inherited from core::SurveySession) to the settings of its analysis, print, export and
// web commands. main() creates one Session and passes it by reference; nothing is global.
//
//   forms::QtHost host(...);
//   tabulon::Session session(host);
//   session.programFolder = sys::programFolder();
//   session.commandLine = sys::commandLine(argc, argv);
//   tabulon::start(session);        // loads and shows formMain (start-up, command line)
//   ... run the host's event loop until session.programEnded ...
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/dialogs/form_openfile.h"
#include "core/dialogs/status.h"
#include "core/survey_session.h"
#include "interview/printout/print_settings.h"
#include "platform/files/files.h"
#include "platform/forms/forms.h"
#include "tabulon/analysis/analysis_state.h"
#include "tabulon/analysis/analysis_windows.h"
#include "tabulon/analysis/keyword_chart_windows.h"
#include "tabulon/respondent-data/jdb_conversion.h"
#include "tabulon/respondent-data/merge_surveys.h"
#include "tabulon/respondent-data/respondent_data_state.h"
#include "tabulon/respondent-data/review_state.h"
#include "tabulon/respondent-data/web_exchange.h"

namespace vantrel { class formPrintAnswers; }

namespace tabulon {

class formMain;
class ExportData;
class formPost;
class formJDB2SDB;
class MergeData;
class formDownload;

// Commands of the main window whose windows belong to the analysis and respondent-data parts of
// the program. The main window checks each command's guard first and then calls it.
class SessionCommands {
public:
    virtual void fixedChoiceAnalysis() = 0;     // analysisKind, analysisSource, ... are set
    virtual void commentAnalysis() = 0;
    virtual void openEndedAnalysis() = 0;
    virtual void editResponses() = 0;
    virtual void exportResponses() = 0;
    virtual void mergeSurvey() = 0;
    virtual void importText() = 0;
    virtual void importMailDisk(int drive) = 0;  // 0 a:, 1 b:
    virtual void downloadPostings() = 0;
    virtual void importPostings() = 0;
    virtual void printComments() = 0;
    virtual void printOpenEnded() = 0;
    virtual void downloadJdb() = 0;
    virtual void convertJdb() = 0;
    virtual void uploadToWeb() = 0;

protected:
    ~SessionCommands() = default;
};

// The merge source and merge settings (sourceFile, sourceRdbFile, mergeConfirmed, lastDiskStamp,
// ...) come from MergeSourceState.
struct Session : core::SurveySession, MergeSourceState, SessionCommands {
    explicit Session(forms::Host& host);
    virtual ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // ---- the program itself ----
    std::string programFolder;          // folder of the executable (start picture, zentconv)
    std::string commandLine;            // the whole command line: a survey path when not empty
    bool programEnded = false;          // Exit or the main window closed

    // ---- the shared dialogs ----
    core::OpenFileChoice openFile;      // fileChosen, chosenFolder, chosenFileName
    core::DialogOwner owner;
    core::ProgressLink progress;        // cancelRequested

    // ---- the open survey ----
    std::string sdbPath, rdbPath, tdbPath;
    int16_t reopenRequested = 0;
    bool sdbOpen() const { return files.sdb.isOpen(); }
    bool rdbOpen() const { return files.rdb.isOpen(); }
    bool tdbOpen() const { return files.tdb.isOpen(); }
    int32_t& lastRespondent() { return answers.lastRespondent; }
    int32_t responseRecordLength() const { return answers.responseRecordLength; }
    int16_t currentQuestion = 1;
    int16_t programPictureShown = 0;
    int16_t surveyPictureShown = 0;

    // The analysis work tables (categoryCounts, selectedQuestions, keywords, ...) live in
    // `analysis`, the export and import settings in `data`, the merge's in MergeSourceState.

    // ---- start-up defaults (the web exchange's are in `web`, below) ----
    int16_t graphPrintStyle = 0;
    int16_t graphDestination = 5;
    std::string textSample;
    int16_t resetPrintMargins = -1;
    std::string printFontName;
    int16_t printFontIndex = 0;
    float printFontSize = 0;
    int16_t sortKeywords = 1;
    std::string tdbBanner;              // 160 bytes written at the start of every new text store
    std::vector<std::string> printLabels;

    // ---- hand-over to the analysis and respondent-data windows ----
    int16_t analysisOrigin = 0;         // 1 AnalOpen, 2 Analysis
    int16_t pickedQuestionCount = 0;
    int16_t verbatimOpenEnded = 0, verbatimComments = 0;
    int16_t printCurrentOnly = 0;
    int16_t editArmed = 0;
    int16_t postOptionsAccepted = 0;    // -1 when the repeated-sender dialog was left with OK

    // ---- printing answered questionnaires ----
    // What the print-setup dialog leaves for the printout: margins, print edges, lines per page,
    // font, range and options. The dialog's font, range and acceptance are also copied into the
    // program-wide fields above (printFontName, printFontSize, fromQuestion, ...).
    vantrel::PrintSettings printSettings;

    // ---- the windows ----
    forms::FormRef<tabulon::formMain> formMain;
    forms::FormRef<core::formOpenfile> formOpenfile;
    forms::FormRef<core::Status> Status;
    forms::FormRef<vantrel::formPrintAnswers> PrintSurvey;   // print set-up of answered questionnaires
    forms::FormRef<tabulon::ExportData> ExportData;          // export options
    forms::FormRef<tabulon::formPost> formPost;              // repeated senders of a posting file
    forms::FormRef<tabulon::formJDB2SDB> formJDB2SDB;        // target name of a JDB conversion
    forms::FormRef<tabulon::MergeData> MergeData;            // merge confirmation
    forms::FormRef<tabulon::formDownload> formDownload;      // the web exchange

    // ---- the analysis and respondent-data parts of the program ----
    // The tabulation's settings and work tables: analysisKind, selectedQuestions, keywords, the
    // top-two and keyword options, percentOfEligible, fromQuestion / toQuestion (also the printed
    // question range) and printDialogAccepted.
    AnalysisState analysis;
    // Export, text and posting imports: workPath, the export ranges (the export's own question
    // range, copied from the dialog), sourcePath, sourceOpen, the import and work files,
    // fieldDelimiter, delimiterReplacement, duplicateAction and fileChosen of an import.
    RespondentDataState data;
    // Conversion of a Java survey data file: jdbPath, targetPath and convertAccepted.
    JavaConversionState javaConversion{*this, progress, Status};
    // The keyword analysis window AnalOpen and the chart window GraphWIN.
    KeywordChartWindows keywordChart{host, analysis, sortKeywords, analysisOrigin, graphPrintStyle, graphDestination};

    // Shows one question in the question review window in its show-only mode (the Show Question
    // buttons of the analysis and print windows); unset: those buttons show nothing.
    std::function<void(int16_t question)> showQuestion;
    // The analysis set-up, preview, output chooser and print dialogs of the analysis part.
    AnalysisWindows analysisWindows{analysis, owner, printSettings,
                                    AnalysisProgramFields{analysisOrigin, pickedQuestionCount, resetPrintMargins,
                                                          printFontName, printFontIndex, printFontSize,
                                                          graphDestination, graphPrintStyle, verbatimComments,
                                                          verbatimOpenEnded, showQuestion}};
    // Review of single respondents: the windows Answers and Questions, reviewMode, the edit flags.
    ReviewState review{*this, owner, progress, editArmed};
    // The web exchange: log-on, server settings and the transfer's local file (the conversion's
    // targetPath), kept while the program runs.
    WebExchangeState web{javaConversion.targetPath};
    int16_t& webLoggedOn = web.webLoggedOn;
    std::string& webUser = web.webUser;
    std::string& webPassword = web.webPassword;
    std::string& webServer = web.webServer;
    std::string& cgiDirectory = web.cgiDirectory;
    std::string& postScript = web.postScript;
    int16_t& downloadKind = web.downloadKind;
    int16_t& downloadDone = web.downloadDone;
    int16_t& webOperation = web.webOperation;

    // Sets the start-up defaults and builds tdbBanner.
    void setStartupDefaults();
    // Sizes the work tables for N questions (selectedQuestions at least 0..6).
    void sizeWorkTables(int questionCount);
    // Closes the merge or import source's files and clears their flags.
    void closeSourceFiles();
    // Closes the survey's three files and the source's.
    void closeAllFiles();
    // Hands the file-open dialog's choice (fileChosen, folder, name) to the import procedures.
    void takeOpenFileChoice();
    // What the merge of another survey or a mail diskette works on.
    MergeContext mergeContext();

    // ---- the main window's commands ----
    void fixedChoiceAnalysis() override;
    void commentAnalysis() override;
    void openEndedAnalysis() override;
    void editResponses() override;
    void exportResponses() override;
    void mergeSurvey() override;
    void importText() override;
    void importMailDisk(int drive) override;
    void downloadPostings() override;
    void importPostings() override;
    void printComments() override;
    void printOpenEnded() override;
    void downloadJdb() override;
    void convertJdb() override;
    void uploadToWeb() override;
};

// The text-store header text of the analysis program: three lines ending in CR LF, 160 bytes.
std::string buildTdbBanner();

// Loads the main window (start-up: defaults, placement, the command line) and shows it.
void start(Session& session);

}  // namespace tabulon
