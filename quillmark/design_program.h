#pragma once
// The design program as a whole: the survey store's state (Designer) plus the settings the
// start-up gives their first values, the program's own windows and the commands of the menus
// whose windows live elsewhere. main() creates one DesignProgram and shows its main window;
// tests create fresh ones over a TestHost.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/forms.h"
#include "quillmark/editor/form_print_survey.h"
#include "quillmark/editor/question_editor.h"
#include "quillmark/publishing/publishing.h"
#include "quillmark/store/designer.h"

namespace quillmark {

class formMain;
class formOpenWhat;

// Commands of the main window's menus that other parts of the program carry out. An unset
// command does nothing; its menu item keeps its enabling rule all the same.
struct DesignCommands {
    // Edit menu
    std::function<void()> surveyOptions;        // Options
    std::function<void()> changeAddress;        // Address
    std::function<void()> searchQuestion;       // Find
    std::function<void()> skipPatterns;         // Skip Patterns
    std::function<void()> setMatrix;            // Define Matrix
    std::function<void(int16_t mode)> textSize;           // 0 default, 1 small, 2 large, 3 DOS
    std::function<void(int16_t alignment)> textAlignment; // 0 left, 1 right, 2 centre
    // File menu
    std::function<void()> printQuestions;       // Print Survey Form
    std::function<void()> exportQuestions;      // Export Questions
    // ReOrder, Clone, Merge
    std::function<void()> reorderQuestions;
    std::function<void()> cloneToSurvey;
    std::function<void()> mergeSurvey;
    // Distribute and Internet
    std::function<void(int drive)> diskDrive;   // 0 A:, 1 B:
    std::function<void(int drive)> mailDrive;   // 0 A:, 1 B:
    std::function<void()> networkCopy;
    std::function<void()> generateHTML;
    std::function<void()> complexHTML;
    std::function<void()> generateJAVA;
    // Start-up steps of the question editor: its fonts, the per-type answer counts, and the
    // field-size and Other options switched off.
    std::function<void()> probeVerbatimAndSymbolFonts;
    std::function<void()> setDefaultAnswerCounts;
    std::function<void()> disableFieldOptions;
    // The question editor shows currentQuestion (after the main window has set its number).
    std::function<void()> showCurrentQuestion;
    // Unloads the other windows of the program at start-up (those this folder does not own).
    std::function<void()> unloadOtherForms;
    // The program ends (the real program leaves its event loop).
    std::function<void()> endProgram;
};

struct DesignProgram : Designer {
    explicit DesignProgram(forms::Host& host);
    ~DesignProgram();

    std::string commandLine;            // the whole command line: a survey definition path
    bool programEnded = false;
    int16_t programPictureShown = 0;    // -1 when "Quillmark.bmp" is shown on the start frame

    // ---- settings given their first values at start-up ----
    std::string fieldDelimiter = ",";
    std::string delimiterReplacement = ";";
    std::string textSample = "ABCDEFGHI abcdefghi0";
    int16_t resetPrintMargins = -1;     // the next print set-up applies the default margins
    int16_t suppressChange = 0;
    int16_t printFontIndex = 0;
    std::string printFontName = "Arial";
    int16_t includeReturnAddress = 1;
    int16_t suppressQuestionNumbers = 0;
    int16_t openWhatChoice = 0;         // start dialog: 1 New Survey, 2 Open Survey, 0 nothing

    // Sets every setting above (and the editor flags of the start) to its start value.
    void setStartupDefaults();
    // Closes every file still open (survey, text store, work file).
    void closeAllFiles();

    DesignCommands commands;

    // The question editor (its form fills the main window while a survey is open) and the
    // publishing state of the output and distribution commands.
    QuestionEditor editor;
    Publishing publishing;
    QuestionnairePrint questionnairePrint;   // the blank paper questionnaire

    // Shows the editor form over the main window's inner area (when a survey is open), or hides
    // it; while the selection list is shown it is narrowed so the list stays in view.
    void placeEditor();
    bool mainWindowHidden = false;      // hidden while a clone asks for the new survey

    forms::FormRef<quillmark::formMain> formMain;
    forms::FormRef<quillmark::formOpenWhat> formOpenWhat;
};

// The three lines of the text store's header text, each ended by CR LF (160 characters).
std::string textStoreBanner();

}  // namespace quillmark
