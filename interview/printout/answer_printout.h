#pragma once
// The answered questionnaire on the printer: for every question of the chosen range its number
// and text, its answers with the respondent's choices marked, the ranks, field values and texts
// the respondent typed, and at the end the respondent's comment, on numbered pages that carry
// the survey title and, on page 1, the return address.
//
// The respondent's answers are the session's working answers (core::WorkingAnswers: the answer
// values of the response record, the choice lists, the typed texts and the comment), as the
// interviewing program leaves them after a save or the analysis program after reading a
// respondent. Printing only reads them. Questions are read through core::loadQuestion.
//
// Entry points:
//   printRespondentAnswers(session, settings)          one respondent, one document
//   showPrintSetupAndPrint(session, settings, ...)     the print-setup dialog, then the above
//   AnswerPrintout                                     the steps, for printing many respondents
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/survey_session.h"
#include "interview/printout/print_settings.h"
#include "platform/forms/form_ref.h"

namespace forms { class Form; }
namespace print { class Printer; }
namespace basic { class BasicError; }

namespace vantrel {

class formPrintAnswers;

inline constexpr int AnswerLabelCount = 116;   // answerLabels 0..115

class AnswerPrintout {
public:
    enum class Outcome {
        Printed,    // every question of the range (and the comment) went to the printer
        Stopped,    // beforeQuestion asked to stop
        GaveUp,     // a question could not be read and the user gave up
    };

    // The analysis program's session (core::Program::Tabulon) prints in its own way: texts
    // cleaned with lone CR and LF as blanks too, the printer's size set again on every page and
    // two empty lines under the head of page 1.
    AnswerPrintout(core::SurveySession& session, PrintSettings& settings, print::Printer& printer);

    // Run before each question, after pending window events: false stops the printout (the
    // progress window's Cancel). The document is left for the caller to end or discard.
    std::function<bool(int32_t question)> beforeQuestion;

    // Starts a document: page 0, a new page forced, the text column measured.
    void beginDocument();
    // Prints the session's current respondent into the document begun. Printer failures are
    // thrown as basic::BasicError (see reportFailure).
    Outcome printRespondent();
    // Ends the document (nothing happens when nothing was printed) and empties the wrap texts.
    void endDocument();
    // After a failure: discards the document, shows the error with OK only and empties the
    // wrap texts. The error is not passed on.
    void reportFailure(const basic::BasicError& error);

    // ---- the page frame and the word wrap ----
    // Begins a new page with its head when lineCount has passed linesPerPage.
    void printAnswersPageHeader();
    // Prints wrapText wrapped to the text column (question text, open answer or comment).
    void printWrappedText();

    // ---- state shared by the page frame and the answer blocks ----
    int pageNumber = 0;
    int lineCount = 500;                 // 500 forces a new page
    int32_t textColumnWidth = 0;
    std::array<float, 2> columnPositions{};   // (1): x of the text column, printLeft + width of "1234 "
    std::string wrapText;
    std::string wrapLine;
    std::array<std::string, AnswerLabelCount> answerLabels;
    std::array<std::string, 2> answerMarks;   // (0) not chosen, (1) chosen
    int32_t q = 0;                        // the question being printed
    double linesNeeded = 0;
    bool isOpenText = false;
    bool isComment = false;

    // ---- layout of one answer block ----
    std::array<std::array<double, AnswerLabelCount>, 4> answerPositions{};
    int fitLevel = 1;
    int scaleSpacing = 5;
    double scaleOffset = 0;
    bool hasOtherText = false;
    int32_t columnWidth = 1;
    int columnCount = 1;
    int rowCount = 0;
    std::vector<int> columnOrder;
    // A scale that fits at no level starts at the text column and runs on over further lines:
    // the row of each point (index by answer), and the rows it takes.
    bool scaleRunsOn = false;
    std::vector<int> scaleRows;
    int scaleRowCount = 1;
    // Column labels wrapped inside their column (index by answer): the label's lines, the first
    // printed after the mark and a blank, the others at the label's own indent.
    std::vector<std::vector<std::string>> labelLines;

    // The answer block of the current question (types 1 to 6 and 8): marks and label changes,
    // then positions and the lines it needs, then the printing.
    void layoutAnswerBlockLabels();
    void layoutAnswerBlock();
    void printAnswerBlock();

private:
    std::string clean(std::string text) const;
    int answerCount() const;
    int16_t questionType() const;
    std::string verbatimText() const;
    bool isChosen(int code);
    bool printQuestionAnswer(double budgetWidth);
    void printComment(double budgetWidth);
    void printMark(bool chosen);
    void layoutScale();
    void layoutColumns();
    void printScale();
    void printColumns();
    void orderColumns();

    core::SurveySession& session_;
    PrintSettings& settings_;
    print::Printer& printer_;
    bool analysis_;
    double averageCharWidth_ = 0;
};

// Prints the session's current respondent for the questions fromQuestion..toQuestion as one
// document, when settings.printDialogAccepted is True (-1). A printer failure discards the
// document and is shown with OK only. True when a document was completed.
bool printRespondentAnswers(core::SurveySession& session, PrintSettings& settings, print::Printer& printer);
bool printRespondentAnswers(core::SurveySession& session, PrintSettings& settings);   // host's printer

// The print offer: shows the print-setup dialog modally with `caption` (centred over `owner`
// when given), unloads it, and when it was accepted prints the session's current respondent on
// the host's printer. True when the dialog was accepted.
bool showPrintSetupAndPrint(core::SurveySession& session, PrintSettings& settings,
                            const std::string& caption = "Print Answers", const forms::Form* owner = nullptr);

// The same offer with the dialog kept by the program: `dialog` is the program's accessor (its
// factory creates the dialog with the program's settings and options), so that the program can
// unload the dialog while it is shown. `stillWanted`, when set, is asked once the dialog has
// closed: false prints nothing and answers false, because what was to be printed has gone
// meanwhile (an interview started over while the dialog was open).
bool showPrintSetupAndPrint(core::SurveySession& session, PrintSettings& settings,
                            forms::FormRef<formPrintAnswers>& dialog, const std::string& caption,
                            const std::function<bool()>& stillWanted = {});

}  // namespace vantrel
