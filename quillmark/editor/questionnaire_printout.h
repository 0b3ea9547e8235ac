#pragma once
// The blank questionnaire on the printer: every question of the chosen range with its number,
// its word-wrapped text and an answer block by question type (boxes to tick, the points of a
// scale, ranking and number fields, write-in lines), on pages that carry the survey title and
// the page number; page 1 also carries the return address and the box instructions.
//
// The print settings are the interviewing printout's PrintSettings (margins, print edges,
// linesPerPage, font, range, return address), plus the design program's option of printing no
// question numbers. QuestionnairePrintout is one run of the printout; QuestionnairePrint (in
// form_print_survey.h) is the File menu's command around it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/formats/survey_definition.h"
#include "core/survey_session.h"
#include "interview/printout/print_settings.h"

namespace print { class Printer; }
namespace basic { class BasicError; }

namespace quillmark {

struct Designer;

// What the design program keeps for the printed questionnaire for the whole run.
struct QuestionnairePrintSettings {
    vantrel::PrintSettings paper;          // margins, edges, lines, font, range, return address
    int16_t suppressQuestionNumbers = 0;   // non-zero: no numbers, the text starts at the margin
};

// The window around a running printout that shows its progress.
class PrintProgress {
public:
    virtual void showProgress() = 0;                              // progress window shown, menus off
    virtual void setProgressLabel(const std::string& text) = 0;   // "Question Number : ..."
    virtual void closeProgress() = 0;                             // progress window gone, menus on
    virtual void doEvents() = 0;                                  // lets the window events run

protected:
    ~PrintProgress() = default;
};

inline constexpr int PrintAnswerLineCount = 116;   // printAnswerLines 0..115

class QuestionnairePrintout {
public:
    enum class Outcome { NotAccepted, Printed, Cancelled, Failed };

    QuestionnairePrintout(Designer& designer, QuestionnairePrintSettings& settings, print::Printer& printer,
                          PrintProgress* progress = nullptr);

    // Prints questions fromQuestion..toQuestion as one document when the print-setup dialog was
    // accepted. A failure discards the document, is shown to the user and ends the printout.
    Outcome printBlankQuestionnaire();

    // Set by the progress window's Cancel; acted upon before the next question.
    bool cancelRequested = false;

    // ---- the page frame ----
    void printQuestionnairePageHeader();

    // ---- the answer block of the question held in `current` ----
    void prepareAnswerLines();
    void layoutAnswerBlock();
    void printAnswerBlock();

    // ---- page state and geometry ----
    int pageNumber = 0;
    int lineCount = 500;                  // 500 forces a new page at the next page header
    std::array<float, 2> columnPositions{};   // (1): x where every answer block begins
    int32_t textColumnWidth = 0;
    double questionTextLeft = 0;
    int32_t questionTextWidth = 0;
    int writeLineSpacing = 1;

    // ---- the question being printed: a copy of the record layer's buffers ----
    core::CurrentQuestion current;
    std::vector<std::string> printAnswerLines;
    double questionLinesNeeded = 0;
    std::string wrapText, wrapLine;

    // ---- answer block layout ----
    std::string answerMark;
    bool hasOtherLine = false;
    int otherLineLength = 0;
    int columnCount = 1;
    int32_t columnPitch = 0;
    int rowCount = 0;
    std::vector<double> columnLeft;       // 1..columnCount
    std::vector<int> columnOrder;         // print position -> answer number
    int scaleAttempt = 1;
    int scaleGap = 5;
    bool scaleRunsOn = false;             // no attempt fitted: the points run on over further lines
    std::vector<double> pointStart, pointEnd;   // 1..answerCount, relative to scaleLeft
    std::vector<int> pointRow;            // 1..answerCount: the line of a run-on scale (0 = first)
    int scaleRowCount = 1;
    // List answers wider than their column, wrapped to it (index by answer): the first line is
    // printed after the mark and a blank, the others at that indent below it.
    std::vector<std::vector<std::string>> labelLines;
    double scaleLineWidth = 0;
    double scaleLeft = 0;
    double writeInLength = 0;             // inches
    int writeInLineCount = 0;
    std::string writeInLine;

private:
    int answerCount() const;              // the record's count, held within the line table
    int questionType() const;
    bool hasAnswerBlock() const;          // types 1-6 and 8 with at least one answer
    void computeGeometry();
    void printQuestion(int32_t q);
    void printQuestionText(int32_t q);
    void printEnd();
    void printMark(const std::string& mark, bool symbol);
    void layoutColumns();
    void layoutScale();
    void layoutWriteIn();
    void printColumns();
    void orderColumns();
    void printScale();
    void printWriteIn();
    void reportFailure(const basic::BasicError& error);
    void runEvents();

    Designer& designer_;
    QuestionnairePrintSettings& settings_;
    print::Printer& printer_;
    PrintProgress* progress_;   // none: no progress shown, the host's events run
    bool skipPatterns_ = false;
};

}  // namespace quillmark
