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

// Commands of the main window's menus that other parts of the program carry out, and the
// editor's steps of the start-up. The main window runs a survey command only while a survey is
// open; its menu item keeps its enabling rule all the same.
class DesignCommands {
public:
    // Edit menu
    virtual void editSurveyOptions() = 0;          // Options
    virtual void changeAddress() = 0;              // Address
    virtual void searchQuestion() = 0;             // Find
    virtual void editSkipPatterns() = 0;           // Skip Patterns
    virtual void defineMatrix() = 0;               // Define Matrix
    virtual void setTextSize(int16_t mode) = 0;              // 0 default, 1 small, 2 large, 3 DOS
    virtual void setTextAlignment(int16_t alignment) = 0;    // 0 left, 1 right, 2 centre
    // File menu
    virtual void printQuestions() = 0;             // Print Survey Form
    virtual void exportQuestions() = 0;            // Export Questions
    // ReOrder, Clone, Merge
    virtual void reorderQuestions() = 0;
    virtual void cloneToSurvey() = 0;
    virtual void mergeSurvey() = 0;
    // Distribute and Internet
    virtual void copyToDrive(int drive) = 0;       // 0 A:, 1 B:
    virtual void copyToMailDisk(int drive) = 0;    // 0 A:, 1 B:
    virtual void copyToNetwork() = 0;
    virtual void generateHTML() = 0;
    virtual void complexHTML() = 0;
    virtual void generateJAVA() = 0;
    // Start-up steps of the question editor: its fonts, the per-type answer counts, and the
    // field-size and Other options switched off.
    virtual void probeVerbatimAndSymbolFonts() = 0;
    virtual void setDefaultAnswerCounts() = 0;
    virtual void disableFieldOptions() = 0;
    // Unloads the other windows of the program at start-up (those the main window does not own).
    virtual void unloadOtherForms() = 0;

protected:
    ~DesignCommands() = default;
};

// The program object is the store's view (the main window and the editor together) and carries
// out the main window's commands.
struct DesignProgram : Designer, DesignerView, DesignCommands, PublishingProgram {
    explicit DesignProgram(forms::Host& host);
    virtual ~DesignProgram();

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

    // The program ends (the real program leaves its event loop).
    std::function<void()> endProgram;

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

    // ---- the store's view ----
    void showSurveyOpened() override;
    void showSurveyClosed() override;
    void fillEditorLists(const EditorLists& lists) override;
    void applyTextSize(int16_t mode) override;
    void applyTextAlignment(int16_t alignment) override;
    void showKeywordProgress(int32_t question) override;
    // The main window shows the question's number, then the editor shows the question.
    void showCurrentQuestion() override;
    void clearQuestionEditor() override;
    void hideEditorAnswerControls() override;
    void disableAddButtons() override;
    void focusQuestionScroll() override;
    bool showOptionsDialog(SurveyOptionValues& values) override;
    void unloadOptionsDialog() override;
    void showSelectionList() override;
    void enableEditorButtons(bool add, bool insertDuplicate, bool modifyClearDelete) override;
    void setMainWindowVisible(bool visible) override;
    int32_t questionScrollValue() override;

    // ---- what publishing tells the program ----
    void shareNumberingAndAddress(int16_t suppressQuestionNumbers, int16_t includeReturnAddress) override;
    void enableMainMenus() override;

    // ---- the main window's commands ----
    void editSurveyOptions() override;
    void changeAddress() override;
    void searchQuestion() override;
    void editSkipPatterns() override;
    void defineMatrix() override;
    void setTextSize(int16_t mode) override;
    void setTextAlignment(int16_t alignment) override;
    void printQuestions() override;
    void exportQuestions() override;
    void reorderQuestions() override;
    void cloneToSurvey() override;
    void mergeSurvey() override;
    void copyToDrive(int drive) override;
    void copyToMailDisk(int drive) override;
    void copyToNetwork() override;
    void generateHTML() override;
    void complexHTML() override;
    void generateJAVA() override;
    void probeVerbatimAndSymbolFonts() override;
    void setDefaultAnswerCounts() override;
    void disableFieldOptions() override;
    void unloadOtherForms() override;

private:
    // The blank questionnaire's progress in publishing's progress window, whose Cancel stops the
    // printout after the question being formatted.
    struct QuestionnaireProgress final : PrintProgress {
        explicit QuestionnaireProgress(DesignProgram& program) : program(program) {}
        void showProgress() override;
        void setProgressLabel(const std::string& text) override;
        void closeProgress() override;
        void doEvents() override;
        DesignProgram& program;
    };
    QuestionnaireProgress questionnaireProgress_{*this};

    // Output work runs with the main window's menus off; they come back when it ends, also when
    // it fails.
    template <class Work>
    void withMenusOff(Work&& work);
};

// The three lines of the text store's header text, each ended by CR LF (160 characters).
std::string textStoreBanner();

}  // namespace quillmark
