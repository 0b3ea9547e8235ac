/*
 * Reads a TAB-delimited file and appends a respondent to the survey for each line below the title
 * row that holds data. importASCIIResponses opens the file and lets Importer go through it up to
 * three times: field counts, values, then storing, each pass beginning with restart. Fields are
 * matched by position to the list from importColumns, so the later passes rely on the count check
 * having succeeded. Nothing is stored before the user has agreed. Once storing has begun, the
 * survey is reopened at the end, after an error too.
 */
#include "tabulon/respondent-data/tab_import.h"

#include <cmath>
#include <limits>

#include "core/dialogs/event_pacer.h"
#include "core/file_error.h"
#include "core/formats/text_helpers.h"
#include "core/question_reader.h"
#include "core/respondent_records.h"
#include "core/respondent_store.h"
#include "platform/basic/basic.h"

namespace tabulon {

namespace {

// The question types serve as column kinds as well; importColumns adds ColumnOtherText and
// ColumnDualOtherText for the texts that accompany a choice.
constexpr int16_t TypeSingle = core::singleChoice, TypeMultiple = core::multipleChoice, TypeRating = core::ratingScale,
                  TypeSlider = core::scrollBar, TypeRanking = core::ranking, TypeFields = core::multiField,
                  TypeOpen = core::openEnded, TypeDual = core::dualScale;
const std::string CrLf = "\r\n";

std::string digits(long long v) { return std::to_string(v); }

bool commentsCollected(const core::SurveySession& s) { return s.surveyHeader.surveyOptions.commentsEnabled == 1; }

// A field read as a number: its leading number (0 when none) to the nearest whole number, halves
// to the even neighbour. A number beyond every range, or a field too long to be one, reads as
// infinitely large.
double wholeValue(const ImportField& field) {
    // Infinity lies above every maximum, so fieldProblem reports the field and storeField stores
    // 0. The digits kept from a cut field might otherwise pass for a valid number.
    if (field.cutText) return std::numeric_limits<double>::infinity();
    double v = 0;
    try {
        v = basic::val(field.text);
    } catch (const basic::BasicError&) {
        return std::numeric_limits<double>::infinity();
    }
    // 2.5 reads as 2 and 3.5 as 4.
    return basic::roundHalfEven(v);
}

// Not rounded, for the check-all columns, where storeField looks for exactly 1.
double exactValue(const ImportField& field) {
    if (field.cutText) return std::numeric_limits<double>::infinity();
    try {
        return basic::val(field.text);
    } catch (const basic::BasicError&) {
        return std::numeric_limits<double>::infinity();
    }
}

// Longer than `limit` bytes; a field that was cut is longer than any text a survey stores.
bool longerThan(const ImportField& field, long long limit) {
    return field.cut || static_cast<long long>(field.text.size()) > limit;
}

// Byte 255 separates the parts of stored texts: an imported text never carries it.
std::string withoutSegmentMarks(std::string text) {
    for (char& c : text)
        if (c == basic::SegmentMark) c = ' ';
    return text;
}

// Goes from left to right and takes tildes two at a time; a single one is kept. With "/" as the
// replacement, "a~b~~~c" becomes "a~b/~c".
std::string tildePairs(std::string text, const std::string& replacement) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '~' && i + 1 < text.size() && text[i + 1] == '~') {
            out += replacement;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The marker of an invalid field, or nothing when the field is valid.
std::optional<std::string> fieldProblem(const ImportColumn& c, const ImportField& field) {
    // The marker takes the field's place in the bad-record report. It ends in a comma because
    // checkValues puts one after each field.
    switch (c.kind) {
        case TypeSingle: case TypeRating: case TypeSlider: case TypeRanking: case TypeDual: {
            const double v = wholeValue(field);
            // 0 is accepted as no answer. With a maximum of 5, the field "7" gives "<(Range 0 -
            // 5)=7>,".
            if (v < 0 || v > c.maximum) return "<(Range 0 - " + digits(c.maximum) + ")=" + field.text + ">,";
            // A ranking field wider than its width would shift the fields after it.
            if (c.kind == TypeRanking && longerThan(field, c.maximumLength))
                return "<(Length > " + digits(c.maximumLength) + ")=" + field.text + ">,";
            return std::nullopt;
        }
        case TypeMultiple: {
            const double v = wholeValue(field);
            if (v < 0 || v > 1) return "<(Range 0 - 1)=" + field.text + ">,";
            return std::nullopt;
        }
        default:
            // Covers the text kinds. A column of unknown type has a maximum length of 0, so
            // whatever text stands in it is reported.
            if (longerThan(field, c.maximumLength))
                return "<(Length > " + digits(c.maximumLength) + ")=" + field.text + ">,";
            return std::nullopt;
    }
}

enum class Outcome { Finished, Stopped };

// The state of one import run. The columns and the expected count must come from the same survey,
// and lines must be set before the first pass.
struct Importer {
    RespondentDataState& s;
    forms::Host& host;
    std::vector<ImportColumn> columns;
    int expected = 0;
    ImportLines* lines = nullptr;   // the file, read in blocks by each pass
    int stored = 0;
    bool storing = false;   // the import pass has begun
    // The record number is shown and events run every few tens of milliseconds, not per line.
    core::EventPacer pacer{host};

    void progress(int record) {
        if (!pacer.due()) return;
        subCaption(record);
        host.doEvents();
    }
    void subCaption(int record) {
        // The window may have been unloaded, by a check or while events ran; the captions are then
        // skipped.
        if (core::Status* st = s.Status.ifLoaded()) st->labelProcessingSubCat.setCaption(basic::strLong(record));
    }
    void topCaption(const std::string& text) {
        if (core::Status* st = s.Status.ifLoaded()) st->labelProcessingTopCat.setCaption(text);
    }
    // Called on every way out once the run has begun. Status can be unloaded for a second time
    // here, since the checks unload it themselves before some of their messages.
    void end() {
        s.closeImportFiles();
        s.Status.unload();
    }
    bool ask(const std::string& text, const std::string& title, forms::MsgIcon icon = forms::MsgIcon::None) {
        return host.msgBox(text, forms::MsgButtons::YesNo, icon, title) == forms::MsgResult::Yes;
    }
    void report(const std::string& text) {
        host.pointerDefault();
        if (s.windows.showBadRecordReport) s.windows.showBadRecordReport("ASCII Import - Bad Record Report", text);
    }
    // Reads the next line's fields (as many as a record holds); false at the end of the file.
    bool nextLine(ImportRecord& record) { return lines->next(record, static_cast<std::size_t>(std::max(expected, 0))); }
    void restart() {
        // Each pass reads the file from the start, so no pass depends on where the one before it
        // stopped.
        lines->rewind();
        ImportRecord title;
        lines->next(title, 0);   // after the title row, whatever it holds
    }

    // Field counts; false when the import ends here.
    bool checkFieldCounts() {
        std::vector<std::pair<int, long long>> bad;
        restart();
        ImportRecord line;
        int record = 0;
        // Keeping 0 fields means that the reader only counts them and stores no text. The pass
        // stops early once MaxBadRecords bad lines are found.
        while (static_cast<int>(bad.size()) < MaxBadRecords && lines->next(line, 0)) {
            ++record;
            progress(record);
            // The count is the number of TABs plus one, so an empty line has one field and is bad
            // unless exactly one is expected. Record 1 is the first line below the title row.
            if (line.fieldCount != expected) bad.emplace_back(record, line.fieldCount);
        }
        if (bad.empty() && record == 0) {
            s.Status.unload();
            host.pointerDefault();
            host.msgBox("The file " + s.sourcePath + " holds no respondent records" + CrLf +
                            "below its title row: nothing was imported.",
                        forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "ASCII Import Failed");
            return false;
        }
        if (bad.empty()) return true;
        s.Status.unload();
        if (ask("There were " + digits(static_cast<long long>(bad.size())) + " invalid answer records found." + CrLf +
                    "Expecting " + digits(expected) + " answers per respondent record." + CrLf +
                    "Would you like to review the bad Records?",
                "ASCII Import Failed")) {
            std::string text = "Expected " + digits(expected) + " answers per record in" + CrLf + "file " +
                               s.sourcePath + CrLf + CrLf;
            for (auto [number, count] : bad)
                text += "Found " + digits(count) + " answers at record number " + digits(number) + CrLf;
            report(text);
        }
        // Wrong counts end the import whatever the user answers. Fields are matched by position,
        // so a line with one missing would put answers under the wrong questions.
        return false;
    }

    // Values; false when the import ends here.
    bool checkValues() {
        restart();
        std::string badRecordReport = "Invalid Responses are enclosed in <>'s." + CrLf + CrLf;
        int badLines = 0, record = 0;
        topCaption("Verifying Intervals at Record:");
        ImportRecord line;
        while (badLines < MaxBadRecords && nextLine(line)) {
            ++record;
            progress(record);
            // The line is rebuilt with markers around its bad fields, but goes into the report
            // only if one of them failed.
            std::string markedRecord = digits(record) + ". ";
            bool failed = false;
            const auto& fields = line.fields;
            for (std::size_t f = 0; f < fields.size(); ++f) {
                std::optional<std::string> marker;
                // The columns cover everything but the comment, which is the last field. With 12
                // columns and comments collected, 13 fields are expected and the comment has index
                // 12.
                if (f < columns.size()) {
                    marker = fieldProblem(columns[f], fields[f]);
                } else if (commentsCollected(s.survey) && static_cast<int>(f) == expected - 1) {
                    // Blanks after the comment do not count.
                    if (fields[f].cutText ||
                        basic::rtrim(fields[f].text).size() > static_cast<std::size_t>(MaxCommentLength))
                        marker = "<Comment Too Long=" + fields[f].text + ">,";
                }
                failed = failed || marker.has_value();
                markedRecord += marker ? *marker : fields[f].text + ",";
            }
            if (failed) {
                badRecordReport += markedRecord + CrLf;
                ++badLines;
            }
        }
        if (badLines == 0) {
            if (ask("Import Data Passed Verification !" + CrLf + "Select Yes to Import, No to Abort",
                    "Import Survey Data - Status Message", forms::MsgIcon::Question))
                return true;
            return false;
        }
        s.Status.unload();
        if (ask("There were " + digits(badLines) + " invalid answer records found." + CrLf +
                    "Response Values outside rating intervals." + CrLf + "Would you like to review the bad Records?",
                "ASCII Import Warning"))
            report(badRecordReport);
        // Bad values, unlike bad counts, need not end the import: storeField turns an invalid
        // choice into 0 and an invalid rank into blanks, so the rest of the line can still be
        // stored.
        return ask("Shall I try to import any" + CrLf + "of the data that is valid?" + CrLf, "Import Anyway!");
    }

    // The counter holds something different for each kind: an answer number for check-all
    // questions, a mark of the question in progress for the others. Fields must arrive in column
    // order, because the first column of a question resets its answer and the later ones add to
    // it.
    void storeField(const ImportColumn& c, const ImportField& field, int& counter, int& lastMultiple) {
        const std::string& raw = field.text;
        auto& w = s.survey.answers;
        const auto q = static_cast<std::size_t>(c.question);
        const int n = s.survey.tables.answerCounts[q];
        switch (c.kind) {
            case TypeSingle: case TypeRating: case TypeSlider: {
                const double v = wholeValue(field);
                // The range is tested again because the user may go on after a failed check. It
                // must come before the cast, since converting infinity to an integer is undefined.
                w.chosenAnswers[q] = v < 0 || v > n ? 0 : static_cast<int32_t>(v);
                break;
            }
            case TypeMultiple:
                // A new question number means its first answer column, so the old choices are
                // cleared and counting starts at 1. Fields 0, 1, 1 take the counter through 1, 2
                // and 3 and set choices 2 and 3. The flags have n + 1 entries because answers
                // count from 1.
                if (lastMultiple != c.question) {
                    lastMultiple = c.question;
                    w.chosenAnswers[q] = 0;
                    w.choiceLists[q].clear();
                    w.choiceFlags.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, 0);
                    counter = 1;
                } else {
                    ++counter;
                }
                // The unrounded value is compared, so 1 and 1.0 set the choice and 0.6 does not.
                if (exactValue(field) == 1.0) core::setChoiceFlag(s.survey, c.question, counter, 1);
                break;
            case TypeRanking: case TypeFields: {
                std::string text = withoutSegmentMarks(raw);
                if (c.kind == TypeRanking) {
                    const double v = wholeValue(field);
                    if (v < 0 || v > n) text = "  ";
                }
                // Each field keeps exactly its width, so the fields after it stay in place.
                text = basic::fixedField(text, static_cast<std::size_t>(std::max(c.maximumLength, 0)));
                // The first field of a question replaces the stored text and the later ones are
                // joined on. With a width of 4, "ab" and "c" give "ab", two blanks, "c" and three
                // blanks, so field 2 starts at position 5, where the export's fixedWidthField
                // looks for it.
                if (counter != c.question) {
                    counter = c.question;
                    w.verbatimTexts[q] = text;
                } else {
                    w.verbatimTexts[q] += text;
                }
                w.chosenAnswers[q] = 0;
                break;
            }
            case TypeOpen:
                w.verbatimTexts[q] = tildePairs(basic::trim(withoutSegmentMarks(raw)), CrLf);
                w.chosenAnswers[q] = 0;
                break;
            case TypeDual: {
                double v = wholeValue(field);
                if (v < 0 || v > n / 2) v = 0;
                const auto value = static_cast<int32_t>(v);
                // The negative question number tells that the first column has been stored. With n
                // = 10 and answers 3 and 4, the first call stores 3 * 65536 = 196608 and the
                // second adds 4 + 5, giving 196617.
                if (counter != -c.question) {
                    counter = -c.question;   // the second column comes next
                    w.chosenAnswers[q] = value * 65536;
                } else if (value != 0) {
                    // The low word is cleared before the new value goes in. A second answer of 0
                    // leaves it at 0: adding n / 2 alone would store 5, which the export would
                    // write as an answer.
                    w.chosenAnswers[q] = (w.chosenAnswers[q] & ~0xFFFF) + value + n / 2;
                }
                break;
            }
            case ColumnOtherText:
            case ColumnDualOtherText:
                storeOtherText(c, raw, counter);
                break;
            default:
                break;
        }
    }

    // An Other text; a dual scale's two texts follow each other, each ending in its mark.
    void storeOtherText(const ImportColumn& c, const std::string& raw, int& counter) {
        auto& w = s.survey.answers;
        const auto q = static_cast<std::size_t>(c.question);
        // Tilde pairs become blanks here, not line breaks as in open answers, because an Other
        // text is kept on a single line.
        std::string text = tildePairs(basic::trim(withoutSegmentMarks(raw)), "  ");
        core::normaliseSpaces(text);
        // Cut to the Other box's length, as the box would: a longer text would not be
        // read back whole (the dual scale's second text would be lost).
        if (static_cast<long long>(text.size()) > c.maximumLength)
            text.resize(static_cast<std::size_t>(std::max(c.maximumLength, 0)));
        if (c.kind == ColumnOtherText) {
            w.verbatimTexts[q] = text;
            return;
        }
        // The mark is added after the cut, so that it is never cut off. An empty text gets its
        // mark too; without it the second text would be taken for the first.
        text += basic::SegmentMark;
        // The offset value only has to differ from the starting 0 and from one question to the
        // next, so that the first of the two texts is recognised.
        if (counter != 1000000 + c.question) {
            counter = 1000000 + c.question;
            w.verbatimTexts[q] = text;
        } else {
            w.verbatimTexts[q] += text;
        }
    }

    // Decides whether a line becomes a respondent. Texts are trimmed first, since empty ranking
    // and multi-field columns are stored as blanks of full width.
    bool hasData() const {
        const auto& w = s.survey.answers;
        for (int q = 1; q <= w.questionCount(); ++q) {
            const auto i = static_cast<std::size_t>(q);
            if (w.chosenAnswers[i] != 0 || !basic::trim(w.choiceLists[i]).empty() ||
                !basic::trim(w.verbatimTexts[i]).empty())
                return true;
        }
        return !basic::trim(w.respondentComment).empty();
    }

    void importPass() {
        // Set before the first record is appended, so that the error handling in
        // importASCIIResponses knows that the survey may have grown.
        storing = true;
        restart();
        auto& w = s.survey.answers;
        w.responseRecord.stamp = std::string(20, ' ');
        topCaption("Importing File at Record:");
        ImportRecord line;
        int record = 0;
        while (nextLine(line)) {
            // Without this, a question that the line leaves unset would keep the answer of the
            // line before.
            w.clearAnswers();
            ++record;
            progress(record);
            const auto& fields = line.fields;
            // Per-question progress of the multi-column kinds: check-all answer counter, the
            // question whose fixed-width text is being joined, the dual-scale column.
            int multipleCounter = 0, lastMultiple = 0, joined = 0, dual = 0, dualOther = 0;
            for (std::size_t f = 0; f < fields.size(); ++f) {
                if (f < columns.size()) {
                    const ImportColumn& c = columns[f];
                    switch (c.kind) {
                        case TypeMultiple: storeField(c, fields[f], multipleCounter, lastMultiple); break;
                        case TypeRanking: case TypeFields: storeField(c, fields[f], joined, lastMultiple); break;
                        case TypeDual: storeField(c, fields[f], dual, lastMultiple); break;
                        case ColumnDualOtherText: storeField(c, fields[f], dualOther, lastMultiple); break;
                        // These kinds fill their question from one column and need no progress
                        // between calls; the counter is there only because storeField takes a
                        // reference.
                        default: { int unused = 0; storeField(c, fields[f], unused, lastMultiple); }
                    }
                } else if (commentsCollected(s.survey) && static_cast<int>(f) == expected - 1) {
                    std::string comment = tildePairs(basic::trim(fields[f].text), CrLf);
                    // Limited again here, because the user may have gone on after the check
                    // reported the comment as too long.
                    if (comment.size() > static_cast<std::size_t>(MaxCommentLength)) comment.resize(MaxCommentLength);
                    w.respondentComment = comment;
                }
            }
            if (!hasData()) continue;
            // A failed append ends the pass at once, and the respondents appended before it are
            // kept. The return also skips the message below about a file without answers.
            if (!core::appendRespondent(s.survey)) {
                host.msgBox("Import ASCII Survey Data Failed", forms::MsgButtons::OK, forms::MsgIcon::None,
                            "Error - Import ASCII Survey");
                return;
            }
            ++stored;
        }
        if (stored == 0) {
            host.pointerDefault();
            host.msgBox("No respondent in " + s.sourcePath + " gave an answer:" + CrLf + "nothing was imported.",
                        forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "ASCII Import Failed");
        }
    }

    // The survey's files are closed and opened again, so that every count is read afresh.
    void reopenSurvey() {
        core::SurveySession& survey = s.survey;
        if (!reopenSurveyFiles(s)) return;
        if (survey.files.sdb.isOpen()) core::loadQuestion(survey, 0, false);
        if (survey.refreshSurveyCounts) survey.refreshSurveyCounts();
        // Taken last, once the files are open again and the counts refreshed, so that it includes
        // the new respondents.
        survey.answers.lastRespondent = survey.surveyHeader.respondentCount;
    }
};

}  // namespace

// Reads one line into the record. At most keep fields get their text, but all are counted in
// fieldCount, which lets checkFieldCounts pass 0. The record can be reused from line to line.
bool ImportLines::next(ImportRecord& record, std::size_t keep) {
    const long long length = bytes_.length();
    if (position_ >= length) return false;
    std::size_t used = 0;   // fields of `record` filled so far
    record.fieldCount = 1;
    ImportField* field = nullptr;
    const auto startField = [&] {
        // A null field means that the text is skipped while counting goes on. The pointer is taken
        // after emplace_back, since growing the vector can move its elements.
        field = nullptr;
        if (used >= keep) return;
        if (used == record.fields.size()) record.fields.emplace_back();
        field = &record.fields[used++];
        field->text.clear();
        field->cut = field->cutText = false;
    };
    startField();
    while (position_ < length) {
        const char c = bytes_.at(position_++);
        if (c == '\r' || c == '\n') {
            // CR LF counts as one line end, and a CR or LF alone ends a line too. Without the look
            // ahead, a CR LF file would show an empty line after each real one.
            if (c == '\r' && position_ < length && bytes_.at(position_) == '\n') ++position_;
            break;
        }
        if (c == '\t') {
            ++record.fieldCount;
            startField();
            continue;
        }
        // NUL and the other control bytes never reach a stored text.
        if (static_cast<unsigned char>(c) < 32 || field == nullptr) continue;
        // Limits the memory a single field can take. cut says that something was dropped, cutText
        // that it was more than blanks: blanks beyond the limit do not spoil a number or a
        // comment, but they still make a text column too long.
        if (field->text.size() < ImportFieldLimit) {
            field->text += c;
        } else {
            field->cut = true;
            field->cutText = field->cutText || c != ' ';
        }
    }
    // Removes fields left over from an earlier, longer line, so the size is the smaller of
    // fieldCount and keep.
    record.fields.resize(used);
    return true;   // the end of the file ends the last line
}

// The whole-line variant: the same line ends and the same dropping of control bytes, but TABs stay
// in the text and there is no length limit.
bool ImportLines::next(std::string& line) {
    const long long length = bytes_.length();
    if (position_ >= length) return false;
    line.clear();
    while (position_ < length) {
        const char c = bytes_.at(position_++);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && position_ < length && bytes_.at(position_) == '\n') ++position_;
            return true;
        }
        // NUL and the other control bytes never reach a stored text; TAB separates the fields.
        if (static_cast<unsigned char>(c) < 32 && c != '\t') continue;
        line += c;
    }
    return true;   // the end of the file ends the last line
}

// Splits bytes already in memory with the same reader as the import, so both follow the same rules
// for line ends. A line end at the very end adds no empty line.
std::vector<std::string> splitImportLines(std::string_view bytes) {
    BlockBytes source(bytes);
    ImportLines reader(source);
    std::vector<std::string> lines;
    for (std::string line; reader.next(line);) lines.push_back(line);
    return lines;
}

// The order must match that of the export's single-line rows in content mode 2 over the whole
// survey: a question's answers first, then its Other texts. Inserting or moving a column here
// shifts all the fields after it.
std::vector<ImportColumn> importColumns(const core::SurveySession& survey) {
    std::vector<ImportColumn> columns;
    const auto& t = survey.tables;
    for (int q = 1; q <= t.questionCount(); ++q) {
        const auto i = static_cast<std::size_t>(q);
        const int16_t type = t.questionTypes[i];
        const int32_t n = std::max<int16_t>(t.answerCounts[i], 0);
        const int32_t length = std::max<int16_t>(t.fieldLengths[i], 0);
        switch (type) {
            case TypeSingle:
                columns.push_back({q, TypeSingle, n, 0});
                // A length above 0 means that the question has an Other text, which follows
                // directly after its answer columns.
                if (length > 0) columns.push_back({q, ColumnOtherText, n, length});
                break;
            case TypeMultiple:
                // One column per answer, each holding 0 or 1.
                for (int a = 1; a <= n; ++a) columns.push_back({q, TypeMultiple, 1, 0});
                if (length > 0) columns.push_back({q, ColumnOtherText, 1, length});
                break;
            case TypeRating: case TypeSlider:
                columns.push_back({q, type, n, 0});
                break;
            case TypeRanking: case TypeFields:
                for (int a = 1; a <= n; ++a) columns.push_back({q, type, n, length});
                break;
            case TypeOpen:
                // For an open question the answer count serves as the length limit of its text,
                // except that a count of 115 gives a limit of 32000.
                columns.push_back({q, TypeOpen, n, n == 115 ? 32000 : n});
                break;
            case TypeDual:
                // The answer count covers both halves of the scale: with n = 10 there are two
                // columns, each taking 0 to 5.
                columns.push_back({q, TypeDual, n / 2, 0});
                columns.push_back({q, TypeDual, n / 2, 0});
                if (length > 0) {
                    columns.push_back({q, ColumnDualOtherText, n / 2, length});
                    columns.push_back({q, ColumnDualOtherText, n / 2, length});
                }
                break;
            case core::infoText:
                break;
            default:
                // It must be counted to keep the later fields in place, although storeField stores
                // nothing for it.
                columns.push_back({q, type, n, 0});   // an unknown type keeps its one field
                break;
        }
    }
    return columns;
}

int expectedFieldCount(const core::SurveySession& survey) {
    // The comment has no entry in the column list, so it is added to the count here.
    return static_cast<int>(importColumns(survey).size()) + (commentsCollected(survey) ? 1 : 0);
}

void importASCIIResponses(RespondentDataState& s) {
    if (s.fileChosen == 0) return;
    forms::Host& host = s.survey.host;
    host.doEvents();
    if (s.windows.endAnalysis) s.windows.endAnalysis();
    s.sourcePath = s.chosenFolder + s.chosenFileName;
    Importer im{s, host, importColumns(s.survey), expectedFieldCount(s.survey)};

    // The existence check and the opening go to the file-error dialog at their first error.
    {
        core::RetryScope retry(host, 1, core::Program::Tabulon, &s.survey.reshowDialog);
        bool found = false;
        if (!retry.run([&] {
                found = !files::dir(s.sourcePath).empty();
                // Thrown so that a missing file takes the same way through the error dialog as a
                // failed open.
                if (!found) throw files::fileError(53);
            }) ||
            !retry.run([&] { s.sourceFile.open(s.sourcePath, files::Share::Shared, files::ByteFile::Mode::ReadOnly); })) {
            im.end();
            host.pointerDefault();
            return;
        }
    }
    s.sourceOpen = -1;
    // The choice is used up once the file is open: another call returns at its first line until a
    // file is chosen again.
    s.fileChosen = 0;

    try {
        // Each pass reads the file again in blocks: memory does not grow with the file.
        BlockBytes bytes(s.sourceFile, s.importBlockSize);
        ImportLines lines(bytes);
        // The reader lives only inside this try block, so the passes must not run outside it.
        im.lines = &lines;
        if (bytes.length() == 0) throw files::fileError(62);   // not even a title row
        // The order counts: checkValues runs only when every line has the expected number of
        // fields, and importPass only when both checks agree to go on.
        if (!im.checkFieldCounts() || !im.checkValues()) {
            im.end();
            return;
        }
        im.importPass();
    } catch (const basic::BasicError& e) {
        // Opening and reading the file have no retry: the error is shown and the import ends.
        host.pointerDefault();
        if (core::showFileError(host, e, core::Program::Tabulon) == core::FileErrorUnknown)
            host.msgBox(core::unexpectedFileErrorMessage(e), forms::MsgButtons::OK, forms::MsgIcon::Critical,
                        "Error Message");
        // The import file is closed and the window unloaded before the survey is reopened, as on
        // the normal way out below.
        im.end();
        // The respondents stored before the failure are counted.
        if (im.storing) im.reopenSurvey();
        host.pointerDefault();
        return;
    }
    im.end();
    im.reopenSurvey();
    host.pointerDefault();
}

}  // namespace tabulon
