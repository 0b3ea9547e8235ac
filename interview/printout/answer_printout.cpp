#include "interview/printout/answer_printout.h"

#include <algorithm>
#include <optional>

#include "core/file_error.h"
#include "core/formats/survey_definition.h"
#include "core/formats/text_helpers.h"
#include "core/formats/text_normaliser.h"
#include "core/question_reader.h"
#include "interview/printout/form_print_answers.h"
#include "platform/basic/basic.h"
#include "platform/forms/form_ref.h"
#include "platform/forms/host.h"
#include "platform/print/printer.h"

namespace vantrel {

namespace {

const std::string NumberColumn = "1234 ";   // the room of the question number

}  // namespace

AnswerPrintout::AnswerPrintout(core::SurveySession& session, PrintSettings& settings, print::Printer& printer)
    : session_(session), settings_(settings), printer_(printer),
      analysis_(session.program == core::Program::Tabulon) {}

std::string AnswerPrintout::clean(std::string text) const {
    if (analysis_) return core::normaliseSpaces(text).value_or(std::string());
    return core::normaliseText(text);
}

int16_t AnswerPrintout::questionType() const { return session_.question.questionRecord.questionType; }

int AnswerPrintout::answerCount() const {
    // The labels after the answers (end labels, column headings) must stay inside the table.
    return std::clamp<int>(session_.question.questionRecord.answerCount, 0, AnswerLabelCount - 3);
}

std::string AnswerPrintout::verbatimText() const {
    const auto& texts = session_.answers.verbatimTexts;
    if (q < 0 || static_cast<std::size_t>(q) >= texts.size()) return {};
    return texts[static_cast<std::size_t>(q)];
}

namespace {

// The number of the respondent whose record was read or stored last (0 when none).
int32_t respondentNumber(const core::WorkingAnswers& w) {
    if (w.responseRecordPosition < 1 || w.responseRecordLength < 1) return 0;
    return static_cast<int32_t>((w.responseRecordPosition - 1) / w.responseRecordLength + 1);
}

}  // namespace

void AnswerPrintout::beginDocument() {
    // Each respondent's printout is named after the survey and the respondent.
    const int32_t number = respondentNumber(session_.answers);
    printer_.setDocumentName(core::printoutName(
        session_.files.surveyPath, number > 0 ? "respondent " + std::to_string(number) : std::string("answers")));
    answerLabels.fill(std::string());
    pageNumber = 0;
    lineCount = 500;
    const double numberWidth = printer_.textWidth(NumberColumn);
    textColumnWidth = basic::clng32(settings_.printableWidth - numberWidth);
    columnPositions[1] = static_cast<float>(numberWidth + settings_.printLeft);
}

void AnswerPrintout::printAnswersPageHeader() {
    if (lineCount <= settings_.linesPerPage) return;
    if (pageNumber != 0) printer_.newPage();
    printer_.setForeColor(0);
    if (analysis_ && settings_.printFontSize > 0) printer_.setFontSize(settings_.printFontSize);
    printer_.setCurrentY(settings_.printTop);
    ++pageNumber;
    const double pageWidth = printer_.scaleWidth();

    const std::string title = basic::trim(session_.surveyHeader.surveyTitle);
    printer_.setCurrentX((pageWidth - printer_.textWidth(title)) / 2);
    printer_.setFontBold(true);
    printer_.setFontUnderline(true);
    printer_.print(title);
    printer_.setFontBold(false);
    printer_.setFontUnderline(false);

    // Placed by the width of "Page :" and the number, printed as "Page" and a number item.
    printer_.setCurrentX(pageWidth - settings_.printRight -
                         printer_.textWidth("Page :" + basic::strLong(pageNumber) + " "));
    printer_.print("Page ");
    printer_.printNumberLine(pageNumber);
    printer_.printLine();
    lineCount = 2;
    if (pageNumber != 1) return;

    if (settings_.includeReturnAddress == 1) {
        for (int i = 0; i < 4; ++i) {
            const std::string line = basic::trim(session_.surveyHeader.addressLines[static_cast<std::size_t>(i)]);
            if (i > 0 && line.empty()) continue;
            printer_.setCurrentX((pageWidth - printer_.textWidth(line)) / 2);
            printer_.printLine(line);
            ++lineCount;
        }
    }
    const int blankLines = analysis_ ? 2 : 1;
    for (int i = 0; i < blankLines; ++i) {
        printer_.printLine();
        ++lineCount;
    }
}

void AnswerPrintout::printWrappedText() {
    printer_.setFontUnderline(isOpenText || isComment);
    wrapLine.clear();
    int lineNumber = 1;
    std::size_t consumed = 0;
    std::size_t k = 0;
    const std::size_t n = wrapText.size();
    while (k < n) {
        ++k;
        wrapLine += wrapText[k - 1];
        if (k != n && printer_.textWidth(wrapLine) < textColumnWidth) continue;

        // The line closes. It keeps its whole length when the text ends or a blank follows;
        // otherwise it goes back to its last blank (which stays at its end), and a word wider
        // than the column is broken at the column width.
        std::size_t cut = wrapLine.size();
        if (k != n && wrapText[k] != ' ') {
            const std::size_t blank = wrapLine.rfind(' ');
            if (blank != std::string::npos) cut = blank + 1;
        }
        wrapLine.resize(cut);
        consumed += cut;
        k = consumed;
        wrapLine = basic::ltrim(wrapLine);

        printAnswersPageHeader();
        if (lineNumber == 1) {
            printer_.printLine();
            ++lineCount;
            if (!isOpenText && !isComment) {
                printer_.setCurrentX(settings_.printLeft);
                printer_.printNumber(q);
            }
        }
        printer_.setCurrentX(columnPositions[1]);
        printer_.printLine(wrapLine);
        ++lineCount;
        ++lineNumber;
        wrapLine.clear();
    }
    printer_.setFontUnderline(false);
}

AnswerPrintout::Outcome AnswerPrintout::printRespondent() {
    forms::Host& host = session_.host;
    // A font the printer does not offer leaves the printer's own font in use.
    try {
        printer_.setFontName(settings_.printFontName);
    } catch (const basic::BasicError& e) {
        if (e.number() != basic::err::InvalidPropertyValue) throw;
        settings_.printFontName = printer_.fontName();
    }
    if (!analysis_) host.setPointer(forms::Pointer::Hourglass);
    averageCharWidth_ = printer_.textWidth(textSample) / 20;
    // The budget divides by the column width; a column narrower than a twip counts as one.
    const double budgetWidth = std::max<int32_t>(textColumnWidth, 1);
    const int32_t questionCount = session_.surveyHeader.questionCount;

    for (int32_t question = settings_.fromQuestion; question <= settings_.toQuestion; ++question) {
        host.doEvents();
        if (beforeQuestion && !beforeQuestion(question)) return Outcome::Stopped;
        // Only the survey's own questions can be read; numbers outside it print nothing.
        if (question < 1 || question > questionCount) continue;
        q = question;
        printAnswersPageHeader();
        if (!printQuestionAnswer(budgetWidth)) return Outcome::GaveUp;
    }
    if (session_.surveyHeader.surveyOptions.commentsEnabled == 1) printComment(budgetWidth);
    return Outcome::Printed;
}

// Question q and the respondent's answer to it, on a new page when they do not fit on this one.
// False when the question could not be read; a damaged question prints nothing.
bool AnswerPrintout::printQuestionAnswer(double budgetWidth) {
    const core::ReadStatus status =
        analysis_ ? core::loadQuestion(session_, q, true) : core::loadQuestion(session_, q);
    if (status == core::ReadStatus::Damaged) return true;
    if (status != core::ReadStatus::Read) return false;
    const core::CurrentQuestion& current = session_.question;
    std::copy(current.answerLabels.begin(), current.answerLabels.end(), answerLabels.begin());
    const int16_t type = questionType();

    layoutAnswerBlockLabels();

    const std::string questionText = [&] {
        std::string t = clean(settings_.keywordForText != 0 ? current.questionRecord.keyword
                                                            : current.questionText);
        return t.empty() ? std::string(" ") : t;
    }();
    linesNeeded = averageCharWidth_ * static_cast<double>(questionText.size()) / budgetWidth + 2;

    std::string openAnswer;
    if (type == core::openEnded) {
        openAnswer = "[" + clean(verbatimText()) + "]";
        if (openAnswer != "[]")
            linesNeeded += averageCharWidth_ * static_cast<double>(openAnswer.size()) / budgetWidth + 2;
    }
    const bool hasBlock = type >= core::singleChoice && type <= core::dualScale && type != core::openEnded;
    if (hasBlock)
        layoutAnswerBlock();
    else
        wrapLine.clear();

    if (lineCount + linesNeeded > settings_.linesPerPage) {
        lineCount = 500;
        printAnswersPageHeader();
    }

    isOpenText = false;
    isComment = false;
    wrapText = questionText;
    printWrappedText();

    if (hasBlock) {
        printAnswerBlock();
    } else if (type == core::openEnded) {
        wrapText = openAnswer;
        if (wrapText == "[]") return true;
        isOpenText = true;
        printWrappedText();
    } else {
        wrapLine.clear();
        printer_.printLine();
        ++lineCount;
    }
    return true;
}

// The respondent's comment under its heading, on a new page when it does not fit on this one.
void AnswerPrintout::printComment(double budgetWidth) {
    wrapText = clean(session_.answers.respondentComment);
    if (wrapText.empty()) wrapText = " ";
    linesNeeded = averageCharWidth_ * static_cast<double>(wrapText.size()) / budgetWidth + 3;
    if (lineCount + linesNeeded > settings_.linesPerPage) {
        lineCount = 500;
        printAnswersPageHeader();
    }
    printer_.setFontBold(true);
    printer_.printLine();
    ++lineCount;
    printer_.setCurrentX(settings_.printLeft);
    printer_.printLine("Additional Comments:");
    ++lineCount;
    printer_.setFontBold(false);
    isOpenText = false;
    isComment = true;
    printWrappedText();
    isComment = false;
}

void AnswerPrintout::endDocument() {
    printer_.endDoc();
    wrapText.clear();
    wrapLine.clear();
}

void AnswerPrintout::reportFailure(const basic::BasicError& error) {
    // The partly printed document is discarded, so that nothing of it reaches the paper and the
    // next printout starts a document of its own.
    printer_.abortDoc();
    wrapText.clear();
    wrapLine.clear();
    answerLabels.fill(std::string());
    forms::Host& host = session_.host;
    host.setPointer(forms::Pointer::Default);
    const std::optional<std::string> message = core::fileErrorMessage(error.number(), session_.program);
    host.msgBox(message ? *message : core::unexpectedFileErrorMessage(error), forms::MsgButtons::OK,
                forms::MsgIcon::None, "Error Message");
}

bool printRespondentAnswers(core::SurveySession& session, PrintSettings& settings, print::Printer& printer) {
    if (settings.printDialogAccepted != -1) return false;
    AnswerPrintout printout(session, settings, printer);
    try {
        printout.beginDocument();
        if (printout.printRespondent() != AnswerPrintout::Outcome::Printed) {
            printer.abortDoc();
            session.host.setPointer(forms::Pointer::Default);
            return false;
        }
        printout.endDocument();
    } catch (const basic::BasicError& e) {
        printout.reportFailure(e);
        return false;
    }
    return true;
}

bool printRespondentAnswers(core::SurveySession& session, PrintSettings& settings) {
    return printRespondentAnswers(session, settings, session.host.printer());
}

bool showPrintSetupAndPrint(core::SurveySession& session, PrintSettings& settings, const std::string& caption,
                            const forms::Form* owner) {
    forms::Host& host = session.host;
    PrintSetupOptions options = PrintSetupOptions::interviewing(session.surveyHeader.questionCount);
    options.owner = owner;
    forms::FormRef<formPrintAnswers> dialog(
        [&] { return std::make_unique<formPrintAnswers>(host, settings, options); });
    return showPrintSetupAndPrint(session, settings, dialog, caption);
}

bool showPrintSetupAndPrint(core::SurveySession& session, PrintSettings& settings,
                            forms::FormRef<formPrintAnswers>& dialog, const std::string& caption,
                            const std::function<bool()>& stillWanted) {
    forms::Host& host = session.host;
    host.setPointer(forms::Pointer::Hourglass);
    dialog->setCaption(caption);
    dialog->showModal();
    dialog.unload();
    // Unloaded from outside while it was shown, the dialog leaves printDialogAccepted at 0; and
    // whatever it left, nothing is printed for a respondent who is gone.
    if (stillWanted && !stillWanted()) {
        host.setPointer(forms::Pointer::Default);
        return false;
    }
    const bool accepted = settings.printDialogAccepted == -1;
    if (accepted) printRespondentAnswers(session, settings);
    host.setPointer(forms::Pointer::Default);
    return accepted;
}

}  // namespace vantrel
