#pragma once
// The interviewing program's state: one Interview object, created by main() and passed by
// reference to every form and procedure. It holds the open survey (files, header, current
// question, per-question tables and the respondent's answers, in core::SurveySession), the
// interview's position and flags, the program's forms, the hooks through which the runner of the
// program reaches in (the survey file chooser, the answer printout, the end of the program) and
// the procedures of the answer types built on top of the display engine.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/dialogs/form_openfile.h"
#include "core/display_rules/rating_scale.h"
#include "core/survey_session.h"
#include "interview/printout/print_settings.h"
#include "platform/forms/form_ref.h"
#include "platform/forms/host.h"

namespace vantrel {

class formMain;
class formConfirm;
class formRespID;
class formThankyou;
class formComments;
class formNeedMore;
class formPrintAnswers;

inline constexpr const char* ProgramCaption = "Vantrel Enterprise Edition";
inline constexpr const char* HelpKey = "Vantrel";
using core::SliderMinimum;   // the slider of rating answers starts here
inline constexpr int AnswerButtonCount = 24;

// What Finish's window answered.
enum EndChoice : int16_t { endReturn = 1, endSave = 2, endDiscard = 3 };

// The procedures one question type brings to the display engine. The engine hides every answer
// control, fills the answer texts, then calls `layout` and `restore` (under the fill guard unless
// the type is instruction text or open-ended) and `focus`. Any of them may be empty.
struct AnswerType {
    std::function<void()> layout;              // places and shows the type's controls
    std::function<void()> restore;             // shows the answer kept for shownQuestion
    // Puts the focus on the type's first answer control; false when there is none to take it
    // (empty, or false: the focus goes to Next Question).
    std::function<bool()> focus;
    std::function<void(int)> buttonClick;      // Click of button(i) for a type not handled here
    std::function<void(int)> numberKey;        // a letter or digit key naming answer k
    // Runs before the question is left by Next, Previous or Finish; false keeps it on screen
    // (numeric fields: the range and total checks).
    std::function<bool()> checkBeforeLeaving;
};

// Where the runner of the program (main(), or a test) decides: the choice of the survey file, the
// print-setup dialog and printer of the answer printout, and the end of the program.
struct InterviewHooks {
    // Chooses the survey file instead of the file-open dialog: sets fileChosen, chosenFolder and
    // chosenFileName of the state. Empty: the shared file-open dialog formOpenfile asks.
    std::function<void()> chooseSurveyFile;
    // The print-setup dialog shown for the answer printout, captioned "Print Answers"; true when
    // the user accepted it (printDialogAccepted).
    std::function<bool()> showPrintSetup;
    // Prints the current respondent's answers.
    std::function<void()> printRespondentAnswers;
    // The program ends (Exit, closing the main window).
    std::function<void()> endProgram;
};

struct FontSet {
    std::string name;
    bool bold = false;
    double size = 0;
};

class Interview {
public:
    explicit Interview(forms::Host& host);
    ~Interview();
    Interview(const Interview&) = delete;
    Interview& operator=(const Interview&) = delete;

    forms::Host& host;
    core::SurveySession session;        // files, header, question, tables, answers
    InterviewHooks hooks;
    std::array<AnswerType, 9> answerTypes;   // by questionType 0..8

    // ---- set by main() before the main window loads ----
    std::string commandLine;            // the whole command line: a survey definition path
    std::string programFolder;          // where the start picture "Vantrel.bmp" is looked for

    // ---- forms ----
    forms::FormRef<vantrel::formMain> formMain;
    forms::FormRef<vantrel::formConfirm> formConfirm;
    forms::FormRef<vantrel::formRespID> formRespID;
    forms::FormRef<vantrel::formThankyou> formThankyou;
    forms::FormRef<vantrel::formComments> formComments;
    forms::FormRef<vantrel::formNeedMore> formNeedMore;   // "Continue With Survey?"
    // The print-setup dialog "Print Answers" of the print offer after a save; kept here so that
    // Start Over can unload it while it is shown.
    forms::FormRef<vantrel::formPrintAnswers> formPrintAnswers;
    // The margins, font and range chosen in that dialog, kept for the next respondents of the run.
    PrintSettings printSettings;
    core::OpenFileChoice openFileChoice;     // what the file-open dialog hands back
    core::DialogOwner dialogOwner;
    forms::FormRef<core::formOpenfile> formOpenfile;

    // ---- survey selection ----
    bool fileChosen = false;
    std::string chosenFolder;
    std::string chosenFileName;
    std::string sdbPath, rdbPath, tdbPath;
    bool sdbOpen = false;
    bool keepSurveyOpen = false;
    std::vector<int16_t> hasPicture;     // per question: a picture file exists
    int32_t responseRecordLength = 0;
    std::string symbolFontName = "MS Sans Serif";

    // ---- start-up settings ----
    bool fillingControls = false;        // the fill guard of the answer controls
    bool resetPrintMargins = true;
    std::string printFontName = "Arial";
    std::string textSample = "ABCDEFGHI abcdefghi0";
    double answerButtonFontSize = 8;
    double rateButtonFontSize = 14;
    FontSet fixedFont, normalFont;
    bool programPictureShown = false;
    bool surveyPictureShown = false;

    // ---- the interview ----
    int32_t currentQuestion = 0;
    int16_t shownQuestion = 1;
    int16_t moveDirection = 1;
    bool startInProgress = false;
    bool questionFrameShown = false;
    int16_t idleMinutes = 0;
    int16_t endChoice = endReturn;
    bool responseSaved = false;
    bool printDialogAccepted = false;
    int32_t builtCommentLength = 0;      // the comment's length before it is cut to 16 bits
    // Raised by every Start Survey and every end of an interview: code that resumes after a modal
    // window compares it and stops when the interview it served is gone.
    uint32_t interviewGeneration = 0;
    bool saving = false;                 // a response is being stored
    bool wantsMoreTime = false;          // the answer of "Continue With Survey?"

    // ---- helpers ----
    core::SurveyHeader& header() { return session.surveyHeader; }
    const core::SurveyOptions& options() const { return session.surveyHeader.surveyOptions; }
    int questionCount() const { return session.surveyHeader.questionCount; }
    core::CurrentQuestion& question() { return session.question; }
    core::WorkingAnswers& answers() { return session.answers; }
    // Whether an interview is under way (Finish is offered).
    bool interviewUnderWay();
    // The program ended (Exit or the window closed for good).
    bool programEnded = false;
};

}  // namespace vantrel
