/*
 * Writes survey responses to a text file: one title row and one TAB-separated row per respondent,
 * or separate lines when exportSingleLine is 0. exportResponses prepares the target file and the
 * progress window, then calls writeExportHeader once and writeExportRow for each record in the
 * chosen range. Both walk the questions with matching tests on content mode, type and length, so
 * that a title and its values share a column; a change to one must be made in the other. Fields
 * gather in the shared exportLine, and finishLine sends the finished row to workFile.
 */
#include "tabulon/respondent-data/tab_export.h"

#include <algorithm>

#include "core/file_error.h"
#include "core/formats/response_file.h"
#include "core/formats/text_helpers.h"
#include "core/question_reader.h"
#include "core/respondent_records.h"
#include "platform/basic/basic.h"
#include "platform/basic/harmless_errors.h"

namespace tabulon {

namespace {

constexpr int16_t TypeSingle = core::singleChoice, TypeMultiple = core::multipleChoice, TypeRating = core::ratingScale,
                  TypeSlider = core::scrollBar, TypeRanking = core::ranking, TypeFields = core::multiField,
                  TypeOpen = core::openEnded, TypeDual = core::dualScale;
// The fieldType value of a multi-field question whose fields go out as numbers.
constexpr int16_t NumericFields = 2;

std::string digits(long long v) { return std::to_string(v); }

// Works on a copy, because the core call edits its argument in place and the loaded question text
// must stay as it is.
std::string normalised(std::string text) {
    core::normaliseSpaces(text);
    return text;
}

// Edits the text in place. A delimiter left inside a value would split it in two and push the
// later columns of the row to the right.
std::string& replaceDelimiter(RespondentDataState& s, std::string& text) {
    return core::replaceCharacter(text, s.fieldDelimiter, s.delimiterReplacement);
}

// Open texts: line breaks to "~", TAB to "|", made single-line.
std::string openText(RespondentDataState& s, std::string text) {
    core::encodeLineBreaks(text);
    replaceDelimiter(s, text);
    core::normaliseSpaces(text);
    return text;
}

// An answer label written because answers go out as texts.
std::string answerAsText(RespondentDataState& s, int answer) {
    const auto& labels = s.survey.question.answerLabels;
    // Answers count from 1, so slot 0 holds no answer. An unanswered question (value 0) therefore
    // goes out as an empty field in text mode, while number mode writes 0.
    if (answer < 1 || static_cast<std::size_t>(answer) >= labels.size()) return {};
    std::string text = labels[static_cast<std::size_t>(answer)];
    replaceDelimiter(s, text);
    return basic::trim(text);
}

// The same lookup for titles. The delimiter stays in here, because cleanTitle replaces it later
// over the whole title.
std::string labelText(RespondentDataState& s, int answer) {
    const auto& labels = s.survey.question.answerLabels;
    if (answer < 1 || static_cast<std::size_t>(answer) >= labels.size()) return {};
    return basic::trim(labels[static_cast<std::size_t>(answer)]);
}

// What the survey tables say about one question. The fieldType is consulted for multi-field
// questions only.
struct QuestionInfo {
    int q = 0;
    int16_t type = 0, n = 0, length = 0, fieldType = 0;
};

// Negative counts and lengths become 0, so loops from 1 to n do not run and tests for a length
// above 0 fail. The caller must pass a question number that the tables hold.
QuestionInfo info(RespondentDataState& s, int q) {
    const auto& t = s.survey.tables;
    const auto i = static_cast<std::size_t>(q);
    return {q, t.questionTypes[i], std::max<int16_t>(t.answerCounts[i], 0), std::max<int16_t>(t.fieldLengths[i], 0),
            t.fieldTypes[i]};
}

// Prefers the survey's own label and falls back to the number: question 3 labelled "2a" gives
// "2a", and without a label it gives "3".
std::string listLabel(RespondentDataState& s, int q) {
    const auto& labels = s.survey.tables.questionLabels;
    if (static_cast<std::size_t>(q) < labels.size() && !labels[static_cast<std::size_t>(q)].empty())
        return basic::rtrim(labels[static_cast<std::size_t>(q)]);
    return digits(q);
}

// Titles of one question by title style (before the final clean-up).
struct Titles {
    // The texts and labels come from the survey's current question, so that question must be
    // selected before these methods are called; qi supplies only the number and the counts.
    RespondentDataState& s;
    QuestionInfo qi;
    std::string singleLineText() { return normalised(s.survey.question.questionText); }
    // For question 3 with list label "2a" and text "Age", style 0 gives "Age Q2a", style 1 gives
    // "Q2a" and the other styles give "Q3".
    std::string question() {
        switch (s.exportTitleStyle) {
            case 0: return singleLineText() + " Q" + listLabel(s, qi.q);
            case 1: return "Q" + listLabel(s, qi.q);
            default: return "Q" + digits(qi.q);
        }
    }
    // Style 0 builds on question(), so the question text is repeated in each answer's title. For
    // that same question, answer 1 "Yes" becomes "Q2a A1 Yes" in style 1 and "Q3 A1" in the
    // default style.
    std::string answer(int i) {
        switch (s.exportTitleStyle) {
            case 0: return question() + " A" + digits(i) + " " + labelText(s, i);
            case 1: return "Q" + listLabel(s, qi.q) + " A" + digits(i) + " " + labelText(s, i);
            default: return "Q" + digits(qi.q) + " A" + digits(i);
        }
    }
    // The Other title takes the label of the last answer, n. The question appears by its plain
    // number in all styles, not by its list label.
    std::string other() {
        switch (s.exportTitleStyle) {
            case 0: return singleLineText() + " Q" + digits(qi.q) + " - " + labelText(s, qi.n);
            case 1: return "Q" + digits(qi.q) + " - " + labelText(s, qi.n);
            default: return "Q" + digits(qi.q);
        }
    }
    // Both columns of a dual scale keep their labels in one list, first half then second half. The
    // Other labels are the last of each half: with n = 10 they are labels 5 and 10.
    std::string dualOther(int c) {
        const std::string mark = c == 1 ? "[C1 Other] " : "[C2 Other] ";
        const std::string label = labelText(s, c == 1 ? qi.n / 2 : qi.n);
        switch (s.exportTitleStyle) {
            case 0: return singleLineText() + " Q" + digits(qi.q) + " - " + mark + label;
            case 1: return "Q" + digits(qi.q) + " - " + mark + label;
            default: return "Q" + digits(qi.q) + " " + mark;
        }
    }
};

// Every title is made single-line and loses its TABs; the open-ended title keeps its words apart
// with "~" instead.
std::string cleanTitle(RespondentDataState& s, std::string title) {
    core::normaliseSpaces(title);
    replaceDelimiter(s, title);
    return title;
}

std::string cleanOpenTitle(RespondentDataState& s, std::string title) {
    core::encodeLineBreaks(title);
    replaceDelimiter(s, title);
    return title;
}

// The TAB goes in front of every field, the first included, so a row can be built without knowing
// which field comes first. finishLine takes the extra one away.
void appendField(RespondentDataState& s, const std::string& field) {
    s.exportLine += '\t';
    s.exportLine += field;
}

void writeLine(RespondentDataState& s, const std::string& line) { s.workFile.printLine(line); }

// Ends a line: drops the leading TAB and, in single-line mode, writes it.
void finishLine(RespondentDataState& s) {
    // Exactly one TAB is removed. If the first field is empty and the second is 5, the line TAB
    // TAB 5 becomes TAB 5, which still has its empty first column.
    if (!s.exportLine.empty() && s.exportLine.front() == '\t') s.exportLine.erase(0, 1);
    if (s.exportSingleLine != 0) writeLine(s, s.exportLine);
}

bool singleLine(const RespondentDataState& s) { return s.exportSingleLine != 0; }
// Content mode 0 writes the fixed answers, 1 the open texts and 2 both.
bool openMode(const RespondentDataState& s) { return s.exportContentMode == 1 || s.exportContentMode == 2; }
bool fixedMode(const RespondentDataState& s) { return s.exportContentMode == 0 || s.exportContentMode == 2; }
bool commentsCollected(const RespondentDataState& s) { return s.survey.surveyHeader.surveyOptions.commentsEnabled == 1; }

// The chosen range may reach past the survey's last question; the smaller bound keeps the table
// indexes valid.
int lastQuestion(const RespondentDataState& s) {
    return std::min<int>(s.toQuestion, s.survey.tables.questionCount());
}

// Field i (1-based) of a fixed-width text.
std::string fixedWidthField(const std::string& text, int i, int width) {
    // Fields are found by position alone: with a width of 4, field 3 starts at (3 - 1) * 4 + 1 =
    // 9. A width of 0 gives an empty field.
    if (width <= 0) return {};
    return basic::mid(text, static_cast<long>(i - 1) * width + 1, width);
}

// The number is parsed and written out again, so that it has one form whatever was typed. Text
// that does not parse becomes 0 instead of stopping the export.
std::string numericField(std::string field) {
    field = basic::rtrim(field);
    double v = 0;
    try {
        v = basic::parseNumber(field);
    } catch (const basic::BasicError&) {
        v = 0;
    }
    return basic::generalDouble(v);
}

// The fields of a ranking or multi-field question joined with TAB (open field rules, before the
// question's text is made single-line).
std::string openFields(RespondentDataState& s, const QuestionInfo& qi) {
    const std::string& text = s.survey.answers.verbatimTexts[static_cast<std::size_t>(qi.q)];
    std::string joined;
    for (int i = 1; i <= qi.n; ++i) {
        // The delimiter is replaced in each field before joining. Done on the joined text, it
        // would also replace the TABs that separate the columns.
        std::string field = basic::rtrim(fixedWidthField(text, i, qi.length));
        if (qi.type == TypeFields && qi.fieldType == NumericFields)
            field = numericField(field);
        else
            replaceDelimiter(s, field);
        if (i > 1) joined += '\t';
        joined += field;
    }
    return joined;
}

}  // namespace

void writeExportHeader(RespondentDataState& s) {
    s.exportLine.clear();
    s.exportWork.clear();
    const int last = lastQuestion(s);
    // Questions count from 1, so a lower fromQuestion starts at the first one.
    for (int q = std::max<int>(s.fromQuestion, 1); q <= last; ++q) {
        const QuestionInfo qi = info(s, q);
        // Information texts have no answer. writeExportRow skips them as well, and importColumns
        // gives them no column.
        if (qi.type == core::infoText) continue;
        s.survey.analysisSource = qi.type == TypeOpen ? 0 : 1;
        // A question that cannot be read gets blank text and labels, or its titles would show
        // those of the question loaded before it. Its columns are still written, since their
        // number comes from the tables.
        if (core::selectQuestion(s.survey, static_cast<int16_t>(q)) != core::ReadStatus::Read) {
            s.survey.question.questionText.clear();
            s.survey.question.answerLabels.fill(std::string());
        }
        Titles t{s, qi};
        // Open columns.
        if (openMode(s) && (qi.type == TypeRanking || qi.type == TypeFields || qi.type == TypeOpen)) {
            // In multiple-lines mode a ranking or multi-field question has one title line for all
            // its fields. In single-line mode each field is a column and needs its own title.
            if (!singleLine(s)) {
                writeLine(s, qi.type == TypeOpen ? cleanOpenTitle(s, t.question()) : cleanTitle(s, t.question()));
            } else if (qi.type == TypeOpen) {
                appendField(s, cleanOpenTitle(s, t.question()));
            } else {
                for (int i = 1; i <= qi.n; ++i) appendField(s, cleanTitle(s, t.answer(i)));
            }
        }
        // Fixed columns (none in multiple-lines mode).
        if (fixedMode(s) && singleLine(s)) {
            if (qi.type == TypeSingle || qi.type == TypeRating || qi.type == TypeSlider) {
                appendField(s, cleanTitle(s, t.question()));
            } else if (qi.type == TypeDual) {
                appendField(s, cleanTitle(s, t.question() + " [1st Column]"));
                appendField(s, cleanTitle(s, t.question() + " [2nd Column]"));
            } else if (qi.type == TypeMultiple) {
                for (int i = 1; i <= qi.n; ++i) appendField(s, cleanTitle(s, t.answer(i)));
            }
            // Content mode 2 has already written these questions as open columns above, so adding
            // them here as well would give them two sets of columns.
            if (s.exportContentMode == 0 &&
                (qi.type == TypeRanking || (qi.type == TypeFields && qi.fieldType == NumericFields)))
                for (int i = 1; i <= qi.n; ++i) appendField(s, cleanTitle(s, t.answer(i)));
        }
        // Other columns.
        if (openMode(s) && qi.length > 0) {
            // The list stays empty for types without an Other text, even when their length is
            // above 0: for a multi-field question the length is the width of its fields.
            std::vector<std::string> titles;
            if (qi.type == TypeSingle || qi.type == TypeMultiple) titles.push_back(cleanTitle(s, t.other()));
            if (qi.type == TypeDual) {
                titles.push_back(cleanTitle(s, t.dualOther(1)));
                titles.push_back(cleanTitle(s, t.dualOther(2)));
            }
            for (auto& title : titles) {
                if (singleLine(s)) appendField(s, title);
                else writeLine(s, basic::trim(title));
            }
        }
    }
    // The comment comes after all questions, because the import looks for it in the last field. In
    // content mode 1 each row repeats the "Comments: " prefix before the text; in mode 2 it does
    // not.
    if (commentsCollected(s) && openMode(s)) {
        if (!singleLine(s)) writeLine(s, "Comments: Comments");
        else appendField(s, s.exportContentMode == 2 ? "Comments" : "Comments: Comments");
    }
    finishLine(s);
}

namespace {

// The open columns of a ranking, multi-field or open question: its texts.
void writeOpenColumns(RespondentDataState& s, int q, const QuestionInfo& qi, const std::string& text) {
    if (qi.type == TypeOpen) {
        s.exportWork = text;
        core::encodeLineBreaks(s.exportWork);
        replaceDelimiter(s, s.exportWork);
    } else {
        s.exportWork = openFields(s, qi);
    }
    if (!singleLine(s)) {
        // An empty text gets no line here. In single-line mode it is appended all the same, since
        // leaving it out would move the later columns to the left.
        if (!s.exportWork.empty()) writeLine(s, digits(q) + ". " + s.exportWork);
    } else {
        core::normaliseSpaces(s.exportWork);
        appendField(s, s.exportWork);
    }
}

// The fixed columns of a question: its chosen answers as numbers or as their labels.
void writeFixedColumns(RespondentDataState& s, int q, const QuestionInfo& qi, int32_t value, const std::string& text) {
    const bool asText = s.exportAsText != 0;
    if (qi.type == TypeSingle || qi.type == TypeRating || qi.type == TypeSlider) {
        appendField(s, asText ? answerAsText(s, value) : digits(value));
    } else if (qi.type == TypeDual) {
        // One 32-bit value holds both answers: the first column in the high word, the second in
        // the low word, counted on from n / 2. With n = 10, answers 3 and 4 are stored as 3 *
        // 65536 + 9 = 196617, which gives back 3 and 9.
        const auto high = static_cast<int32_t>(core::getHighWord(value));
        int32_t low = core::getLowWord(value);
        if (asText) {
            // The low word is used as it is, because the label list runs on through both halves: 9
            // is the label of answer 4 in the second column.
            appendField(s, answerAsText(s, high));
            appendField(s, answerAsText(s, low));
        } else {
            // Turns 9 back into answer 4 of the second column. A low word of 0 means no answer and
            // stays 0.
            if (low > qi.n / 2) low -= qi.n / 2;
            appendField(s, digits(high));
            appendField(s, digits(low));
        }
    } else if (qi.type == TypeMultiple) {
        // The choice flags hold one question at a time, so they must be filled for q before the
        // loop reads them.
        core::parseMultiChoice(s.survey, q);
        const auto& flags = s.survey.answers.choiceFlags;
        for (int i = 1; i <= qi.n; ++i) {
            const bool chosen = static_cast<std::size_t>(i) < flags.size() && flags[static_cast<std::size_t>(i)] != 0;
            appendField(s, chosen ? (asText ? answerAsText(s, i) : "1") : "0");
        }
    }
    // The same condition as in writeExportHeader; in content mode 2 these questions went out
    // through writeOpenColumns.
    if (s.exportContentMode == 0 && qi.type == TypeRanking) {
        for (int i = 1; i <= qi.n; ++i) {
            std::string field = basic::trim(fixedWidthField(text, i, 2));
            if (asText) {
                double v = 0;
                try { v = basic::val(field); } catch (const basic::BasicError&) { v = 0; }
                // In text mode a rank that is blank, not a number or outside 1 to n goes out as
                // "0". In number mode the stored field goes out as it stands.
                field = v >= 1 && v <= qi.n ? answerAsText(s, static_cast<int>(v)) : "0";
            }
            appendField(s, field);
        }
    } else if (s.exportContentMode == 0 && qi.type == TypeFields && qi.fieldType == NumericFields) {
        for (int i = 1; i <= qi.n; ++i) appendField(s, numericField(fixedWidthField(text, i, qi.length)));
    }
}

// The Other columns of a choice or dual-scale question.
void writeOtherColumns(RespondentDataState& s, int q, const QuestionInfo& qi, const std::string& text) {
    // A dual scale stores its two Other texts in one string, each ended by a mark, the way
    // storeOtherText in the import builds it.
    std::vector<std::string> others;
    if (qi.type == TypeSingle || qi.type == TypeMultiple) others.push_back(openText(s, text));
    if (qi.type == TypeDual) {
        others.push_back(openText(s, core::getTextBeforeSeparator(text)));
        others.push_back(openText(s, core::getTextBetweenSeparators(text)));
    }
    for (auto& other : others) {
        if (singleLine(s)) appendField(s, other);
        else if (!other.empty()) writeLine(s, digits(q) + ". " + other);
    }
}

void writeCommentColumn(RespondentDataState& s) {
    // A copy, so that the cleaning does not change the working answers.
    std::string comment = s.survey.answers.respondentComment;
    replaceDelimiter(s, comment);
    if (!singleLine(s)) {
        if (!comment.empty()) writeLine(s, "Comments: " + comment);
    } else {
        core::encodeLineBreaks(comment);
        appendField(s, s.exportContentMode == 1 ? "Comments: " + comment : comment);
    }
}

}  // namespace

void writeExportRow(RespondentDataState& s) {
    s.exportLine.clear();
    s.exportWork.clear();
    auto& w = s.survey.answers;
    // The working answers are indexed by question too, so their own count also limits the loop.
    const int last = std::min(lastQuestion(s), w.questionCount());
    const bool asText = s.exportAsText != 0;
    for (int q = std::max<int>(s.fromQuestion, 1); q <= last; ++q) {
        const QuestionInfo qi = info(s, q);
        if (qi.type == core::infoText) continue;
        const auto qx = static_cast<std::size_t>(q);
        const bool needsLabels = (qi.type >= TypeSingle && qi.type <= TypeSlider) || qi.type == TypeDual ||
                                 (qi.type == TypeRanking && s.exportContentMode == 0) ||
                                 (qi.type == TypeFields && qi.fieldType == NumericFields);
        s.survey.analysisSource = needsLabels ? 1 : 0;
        // Labels are read only when answers go out as texts, which spares number mode a question
        // read for every respondent. If the read fails the labels are blanked, so that no label of
        // another question is written.
        if (asText && needsLabels && core::selectQuestion(s.survey, static_cast<int16_t>(q)) != core::ReadStatus::Read)
            s.survey.question.answerLabels.fill(std::string());
        const int32_t value = w.chosenAnswers[qx];
        const std::string& text = w.verbatimTexts[qx];

        if (openMode(s) && (qi.type == TypeRanking || qi.type == TypeFields || qi.type == TypeOpen))
            writeOpenColumns(s, q, qi, text);
        if (fixedMode(s) && singleLine(s)) writeFixedColumns(s, q, qi, value, text);
        if (openMode(s) && qi.length > 0) writeOtherColumns(s, q, qi, text);
    }
    if (commentsCollected(s) && openMode(s)) writeCommentColumn(s);
    finishLine(s);
}

void exportResponses(RespondentDataState& s) {
    forms::Host& host = s.survey.host;
    host.pointerHourglass();
    // The file steps below run under this scope; when run returns false the export ends without
    // going on to the next step.
    core::RetryScope retry(host, 20, core::Program::Tabulon, &s.survey.reshowDialog);
    // The name as the user typed it: a file whose name differs only in case is another file.
    bool found = false;
    if (!retry.run([&] { found = files::exists(s.workPath, files::Spelling::Exact); })) return;
    if (found) {
        host.pointerDefault();
        const std::size_t slash = s.workPath.find_last_of('/');
        const std::string name = slash == std::string::npos ? s.workPath : s.workPath.substr(slash + 1);
        // The second button is the default, so pressing Enter keeps the existing file. Whatever
        // result is not Yes counts as a refusal.
        if (host.msgBox("File Already Exists : " + name + " Overwrite it?", forms::MsgButtons::YesNo,
                        forms::MsgIcon::None, "Create Export File Information", forms::MsgDefault::Second) !=
            forms::MsgResult::Yes) {
            s.exportAccepted = 0;
            return;
        }
        host.pointerHourglass();
        if (!retry.run([&] { files::kill(s.workPath, files::Spelling::Exact); })) return;
    }
    if (!retry.run([&] { s.workFile.open(s.workPath, files::TextFile::Mode::Output, files::Spelling::Exact); }))
        return;

    core::Status& status = s.Status.get();
    status.setCaption("Export Survey File : " + s.workPath);
    status.labelProcessingStatus.setCaption("Completion Status");
    status.buttonCancelPrint.setVisible(false);
    status.labelProcessingTopCat.setVisible(false);
    status.labelProcessingSubCat.setVisible(false);
    status.labelProcessingQuestion.setVisible(true);
    status.beginWork();

    try {
        writeExportHeader(s);
        host.doEvents();
        // Widened before subtracting, so that the difference cannot overflow 32 bits. For records
        // 11 to 20 the total is 10, and record 13 shows 100 * 3 / 10 = 30%. An empty range never
        // reaches the division, because the loop does not run.
        const long long total = static_cast<long long>(s.exportToRespondent) - s.exportFromRespondent + 1;
        for (int32_t r = s.exportFromRespondent; r <= s.exportToRespondent; ++r) {
            host.doEvents();
            // Events have just run and the window may be gone, so it is looked up again for each
            // record instead of using the reference taken above.
            if (core::Status* shown = s.Status.ifLoaded())
                shown->labelProcessingQuestion.setCaption(
                    " " + digits(100LL * (r - s.exportFromRespondent + 1) / total) + "%");
            // The order matters: the record is read, then decoded into the working answers, which
            // are all that writeExportRow looks at.
            core::readRespondentRecord(s.survey, s.survey.files.rdb, r);
            core::loadRespondentAnswers(s.survey);
            writeExportRow(s);
        }
        // Closed inside the try, so that an error raised while closing is handled like a failed
        // write.
        s.workFile.close();
    } catch (const basic::BasicError& e) {
        // A write error after the file was created (a full disk): say so and leave no partial file.
        basic::tidyUp([&] { s.workFile.close(); });
        host.pointerDefault();
        if (core::showFileError(host, e, core::Program::Tabulon, &s.survey.reshowDialog) ==
            core::FileErrorUnknown)
            host.msgBox(core::unexpectedFileErrorMessage(e), forms::MsgButtons::OK, forms::MsgIcon::Critical,
                        "Error Message");
        // Comes after the close above, so that the file is no longer held open when it is deleted.
        basic::tidyUp([&] { files::kill(s.workPath, files::Spelling::Exact); });
    }
    s.exportWork.clear();
    s.exportLine.clear();
    host.pointerDefault();
}

}  // namespace tabulon
