#include "tabulon/respondent-data/posting_import.h"

#include <cmath>
#include <limits>
#include <optional>

#include "core/file_error.h"
#include "core/formats/response_file.h"
#include "core/formats/survey_definition.h"
#include "core/respondent_records.h"
#include "core/survey_names.h"
#include "platform/basic/basic.h"
#include "platform/basic/harmless_errors.h"
#include "platform/files/files.h"
#include "tabulon/respondent-data/duplicate_postings.h"
#include "tabulon/respondent-data/posting_file.h"
#include "tabulon/respondent-data/tab_export.h"
#include "tabulon/respondent-data/tab_import.h"

namespace tabulon {

namespace {

constexpr int16_t TypeMultiple = core::multipleChoice, TypeSingle = core::singleChoice, TypeRanking = core::ranking,
                  TypeFields = core::multiField, TypeOpen = core::openEnded, TypeDual = core::dualScale;

// A numeric value: the raw value trimmed, its leading number rounded half to even; a value
// without a number reads as 0, one beyond every range as infinity.
double numericValue(const std::string& raw) {
    try {
        return basic::roundHalfEven(basic::val(basic::trim(raw)));
    } catch (const basic::BasicError&) {
        return std::numeric_limits<double>::infinity();
    }
}

// A value that does not fit 32 bits stands in the rows as the largest (or smallest) 32-bit number:
// no question has that many answers, so the import's range check reports it and the respondent
// is stored without that answer.
constexpr int32_t TooLarge = std::numeric_limits<int32_t>::max();
constexpr int32_t TooSmall = std::numeric_limits<int32_t>::min();

bool fits32(double v) { return v >= TooSmall && v <= TooLarge; }

// A 32-bit answer number; a value that does not fit becomes TooLarge or TooSmall.
int32_t answer32(double v) {
    if (!fits32(v)) return v < 0 ? TooSmall : TooLarge;
    return static_cast<int32_t>(v);
}

std::string textValue(const std::optional<PostingValue>& v) {
    if (!v) return {};
    std::string raw = v->raw;
    return urlDecode(raw);
}

std::string key(const char* name, int q, const std::string& suffix = "=") {
    return std::string(name) + std::to_string(q) + suffix;
}

// The answers of a multiple-choice question: its choices under three spellings of the key (listed,
// numbered, from a picture) and its Other text, which chooses the last answer.
int multipleChoicePostings(RespondentDataState& s, const std::string& line, int q, int n) {
    auto& w = s.survey.answers;
    const auto qi = static_cast<std::size_t>(q);
    int count = 0;
    w.chosenAnswers[qi] = 0;
    const auto choose = [&](double v) {
        core::parseMultiChoice(s.survey, q);
        if (v >= 1 && v <= n) core::setChoiceFlag(s.survey, q, static_cast<int>(v), 1);
    };
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const auto v = findPostingKey(line, key("QM", q), start);
        if (!v) break;
        ++count;
        choose(numericValue(v->raw));
        start = v->next;
    }
    start = 0;
    for (int k = 0; k < n; ++k) {
        const auto v = findPostingKey(line, key("QM", q, "_" + std::to_string(k) + "="), start);
        if (!v) continue;
        ++count;
        choose(numericValue(v->raw));
        start = v->next;
    }
    start = 0;
    for (int i = 0; i < n; ++i) {
        const auto v = findPostingKey(line, key("QMP", q), start);
        if (!v) break;
        ++count;
        choose(numericValue(v->raw));
        start = v->next;
    }
    w.verbatimTexts[qi] = textValue(findPostingKey(line, key("QMO", q)));
    if (!w.verbatimTexts[qi].empty()) {
        ++count;
        choose(n);
    }
    return count;
}

// The answers of a ranking or multi-field question: one fixed-width field for each answer.
int fieldPostings(RespondentDataState& s, const std::string& line, int q, int16_t type, int n, int width) {
    std::string text;
    for (int k = 1; k <= n; ++k) {
        const auto v = findPostingKey(line, key(type == TypeRanking ? "QR" : "QQ", q, "-" + std::to_string(k) + "="));
        text += v ? basic::fixedField(textValue(v), static_cast<std::size_t>(width)) : std::string(static_cast<std::size_t>(width), ' ');
    }
    s.survey.answers.verbatimTexts[static_cast<std::size_t>(q)] = text;
    return basic::trim(text).empty() ? 0 : 1;
}

// The answers of a dual-scale question: each column's value (from the list, else from a picture)
// packed into one number, and the two Other texts.
int dualScalePostings(RespondentDataState& s, const std::string& line, int q) {
    auto& w = s.survey.answers;
    const auto qi = static_cast<std::size_t>(q);
    int count = 0;
    double value = 0;
    std::string others;
    bool tooWide = false;   // a column's value did not fit
    for (int c = 1; c <= 2; ++c) {
        bool wide = false;
        const auto take = [&](const std::optional<PostingValue>& v) {
            ++count;
            const double x = numericValue(v->raw);
            value = basic::roundHalfEven(c == 1 ? x * 65536 : value + x);
            wide = !fits32(value);
            if (wide) value = 0;
        };
        if (auto v = findPostingKey(line, key("QD", q, "-" + std::to_string(c) + "="))) take(v);
        if (!(value != 0 && value <= 65535))
            if (auto v = findPostingKey(line, key("QDP", q, "-" + std::to_string(c) + "="))) take(v);
        tooWide = tooWide || wide;
        if (auto v = findPostingKey(line, key("QDO", q, "-" + std::to_string(c) + "="))) {
            const std::string text = textValue(v);
            if (!text.empty()) ++count;
            others += text;
        }
        others += basic::SegmentMark;
    }
    w.chosenAnswers[qi] = tooWide ? TooLarge : static_cast<int32_t>(value);
    w.verbatimTexts[qi] = others;
    return count;
}

// The answer of a question with one value; a single-choice question also takes its value from a
// picture and its Other text, which chooses the last answer when nothing else was chosen.
int singleValuePostings(RespondentDataState& s, const std::string& line, int q, int16_t type, int n) {
    auto& w = s.survey.answers;
    const auto qi = static_cast<std::size_t>(q);
    int count = 0;
    w.chosenAnswers[qi] = 0;
    if (auto v = findPostingKey(line, key("QS", q))) {
        ++count;
        w.chosenAnswers[qi] = answer32(numericValue(v->raw));
    }
    if (type == TypeSingle) {
        const int32_t fromQS = w.chosenAnswers[qi];
        if (fromQS == 0 || fromQS == TooLarge || fromQS == TooSmall)
            if (auto v = findPostingKey(line, key("QSP", q))) {
                ++count;
                const int32_t fromQSP = answer32(numericValue(v->raw));
                if (fromQSP != 0 || fromQS == 0) w.chosenAnswers[qi] = fromQSP;
            }
        w.verbatimTexts[qi] = textValue(findPostingKey(line, key("QSO", q)));
        if (!w.verbatimTexts[qi].empty()) {
            ++count;
            if (w.chosenAnswers[qi] == 0) w.chosenAnswers[qi] = n;
        }
    }
    return count;
}

}  // namespace

int postingAnswers(RespondentDataState& s, const std::string& line) {
    auto& w = s.survey.answers;
    const auto& t = s.survey.tables;
    w.clearAnswers();
    int count = 0;
    for (int q = 1; q <= t.questionCount(); ++q) {
        const auto qi = static_cast<std::size_t>(q);
        const int16_t type = t.questionTypes[qi];
        const int n = std::max<int16_t>(t.answerCounts[qi], 0);
        const int width = std::max<int16_t>(t.fieldLengths[qi], 0);
        switch (type) {
            case TypeMultiple: count += multipleChoicePostings(s, line, q, n); break;
            case TypeRanking:
            case TypeFields: count += fieldPostings(s, line, q, type, n, width); break;
            case TypeOpen:
                w.verbatimTexts[qi] = textValue(findPostingKey(line, key("QT", q)));
                if (!w.verbatimTexts[qi].empty()) ++count;
                break;
            case TypeDual: count += dualScalePostings(s, line, q); break;
            default: count += singleValuePostings(s, line, q, type, n); break;
        }
    }
    if (s.survey.surveyHeader.surveyOptions.commentsEnabled == 1) {
        w.respondentComment = textValue(findPostingKey(line, "Comments="));
        if (!w.respondentComment.empty()) ++count;
    }
    return count;
}

PostingKeys postingKeys(const RespondentDataState& s) {
    PostingKeys keys = senderKeys();
    auto& first = keys.first;
    const auto& t = s.survey.tables;
    for (int q = 1; q <= t.questionCount(); ++q) {
        const auto qi = static_cast<std::size_t>(q);
        const int16_t type = t.questionTypes[qi];
        const int n = std::max<int16_t>(t.answerCounts[qi], 0);
        switch (type) {
            case TypeMultiple:
                // Listed and picture choices, each name read n times on; numbered choices searched
                // in turn, each from the last one found.
                first[key("QM", q)] = first[key("QMP", q)] = n;
                keys.ascending.emplace_back();
                for (int k = 0; k < n; ++k) keys.ascending.back().push_back(key("QM", q, "_" + std::to_string(k) + "="));
                first[key("QMO", q)] = 1;
                break;
            case TypeRanking:
            case TypeFields:
                for (int k = 1; k <= n; ++k) first[key(type == TypeRanking ? "QR" : "QQ", q, "-" + std::to_string(k) + "=")] = 1;
                break;
            case TypeOpen: first[key("QT", q)] = 1; break;
            case TypeDual:
                for (int c = 1; c <= 2; ++c)
                    for (const char* name : {"QD", "QDP", "QDO"}) first[key(name, q, "-" + std::to_string(c) + "=")] = 1;
                break;
            default:
                first[key("QS", q)] = 1;
                if (type == TypeSingle) first[key("QSP", q)] = first[key("QSO", q)] = 1;
                break;
        }
    }
    if (s.survey.surveyHeader.surveyOptions.commentsEnabled == 1) first["Comments="] = 1;
    first["SAC="] = 1;
    return keys;
}

namespace {

// Offers the check for duplicate submissions first.
bool duplicateCheckWanted(RespondentDataState& s) {
    return s.survey.host.msgBox("Check for Duplicate Submissions?", forms::MsgButtons::YesNo, forms::MsgIcon::None,
                                "Processing the Posting File") == forms::MsgResult::Yes;
}

// The check for duplicate submissions. False when nothing is to be imported: the check failed,
// or the user did not confirm its result.
bool duplicatesSettled(RespondentDataState& s) {
    forms::Host& host = s.survey.host;
    host.pointerHourglass();
    s.filterDuplicates = -1;
    const DuplicateCheck check = checkDuplicatePostings(s);
    if (check == DuplicateCheck::Failed) {
        s.sourceOpen = 0;
        return false;
    }
    if (s.duplicateAction == 2) s.filterDuplicates = 0;
    return check == DuplicateCheck::Confirmed;
}

// The work file may be written and removed unless its name is this survey's own or a survey
// definition lies there (the refusal of core::definitionNameProblem is shown, titled "Processing
// the Posting File"). Its name may be, in another case, that of the new definition a layout change
// of the survey writes (".tmp"): no such change is made while this program holds the survey open,
// a work file a kill left there is removed by the next open as the leftover it is, and a new
// definition found there is never taken for the work file.
bool postingWorkFileAllowed(RespondentDataState& s, const std::string& workPath) {
    const std::string problem =
        core::definitionNameProblem(s.survey.files.surveyPath, workPath, "posting work file");
    if (problem.empty()) return true;
    s.survey.host.pointerDefault();
    s.survey.host.msgBox(problem, forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Processing the Posting File");
    return false;
}

// Creates the work file beside the survey, replacing an earlier one only when the user agrees.
bool createPostingWorkFile(RespondentDataState& s, core::RetryScope& retry, const std::string& workPath) {
    forms::Host& host = s.survey.host;
    std::string found;
    if (!retry.run([&] { found = files::dir(workPath); })) return false;
    if (!found.empty()) {
        host.pointerDefault();
        const std::size_t slash = found.find_last_of('/');
        if (host.msgBox("File Already Exists : " + (slash == std::string::npos ? found : found.substr(slash + 1)) +
                            " Overwrite it?",
                        forms::MsgButtons::YesNo, forms::MsgIcon::None,
                        "Create Export File Information", forms::MsgDefault::Second) != forms::MsgResult::Yes) {
            if (s.progress.setMainMenus) s.progress.setMainMenus(-1);
            return false;
        }
        host.pointerHourglass();
        if (!retry.run([&] { files::kill(workPath); })) return false;
    }
    return retry.run([&] { s.workFile.open(workPath, files::TextFile::Mode::Output); });
}

void showParsingStatus(RespondentDataState& s) {
    core::Status& status = s.Status.get();
    status.setCaption("Import: " + s.sourcePath);
    status.labelProcessingStatus.setCaption("Completion Status");
    status.labelProcessingTopCat.setCaption("Parsing Internet Survey Responses");
    status.labelProcessingTopCat.setVisible(true);
    status.labelProcessingSubCat.setVisible(true);
    status.labelProcessingQuestion.setVisible(false);
    status.buttonCancelPrint.setVisible(false);
    if (!status.workRunning()) status.beginWork();
}

// The survey's access code as postings carry it: unscrambled, trimmed, upper case.
std::string postingAccessCode(const RespondentDataState& s) {
    std::string accessCode = basic::trim(s.survey.surveyHeader.accessCode);
    core::swapNibbles(accessCode);
    return basic::upperCase(basic::trim(accessCode));
}

// A posting is imported unless it is a duplicate the user chose to drop, or it lacks the
// survey's access code.
bool postingWanted(const RespondentDataState& s, const std::string& line, int32_t lineNumber,
                   const std::string& accessCode) {
    if (s.filterDuplicates != 0) {
        if (const auto address = senderAddress(line)) {
            bool dropped = false;
            for (const auto& e : s.duplicateEntries)
                if (e.senderAddress == *address) dropped = s.duplicateAction == 0 || e.lastPostingLine != lineNumber;
            if (dropped) return false;
        }
    }
    if (!accessCode.empty()) {
        const auto sac = findPostingKey(line, "SAC=");
        if (!sac || basic::upperCase(textValue(sac)) != accessCode) return false;
    }
    return true;
}

// Writes the wanted postings as rows of an export file; a write or read error is reported.
bool writePostingRows(RespondentDataState& s, PostingFile& lines) {
    forms::Host& host = s.survey.host;
    const std::string accessCode = postingAccessCode(s);
    try {
        s.fromQuestion = 1;
        s.toQuestion = s.survey.tables.questionCount();
        s.exportTitleStyle = 2;
        writeExportHeader(s);
        int32_t lineNumber = 0;
        for (std::string line; lines.next(line);) {
            ++lineNumber;
            if (core::Status* shown = s.Status.ifLoaded()) shown->labelProcessingSubCat.setCaption(basic::strLong(lineNumber));
            host.doEvents();
            if (!postingWanted(s, line, lineNumber, accessCode)) continue;
            if (postingAnswers(s, line) > 0) writeExportRow(s);
        }
        if (lines.failed()) {
            postingFileUnreadable(s);
            return false;
        }
        s.workFile.close();
        return true;
    } catch (const basic::BasicError& e) {
        host.pointerDefault();
        if (core::showFileError(host, e, core::Program::Tabulon) == core::FileErrorUnknown)
            host.msgBox(core::unexpectedFileErrorMessage(e), forms::MsgButtons::OK, forms::MsgIcon::Critical,
                        "Error Message");
        return false;
    }
}

// The rows pass the same checks and the same storing as a text import.
void importPostingRows(RespondentDataState& s, const std::string& workPath) {
    const std::size_t slash = workPath.find_last_of('/');
    s.chosenFolder = workPath.substr(0, slash + 1);
    s.chosenFileName = workPath.substr(slash + 1);
    s.fileChosen = -1;
    core::Status& importStatus = s.Status.get();
    importStatus.setCaption("Import: " + workPath);
    importStatus.labelProcessingStatus.setCaption("Completion Status");
    importStatus.labelProcessingTopCat.setCaption("Verifying Responses at Record:");
    importStatus.labelProcessingTopCat.setVisible(true);
    importStatus.labelProcessingSubCat.setVisible(true);
    importStatus.labelProcessingQuestion.setVisible(false);
    importStatus.buttonCancelPrint.setVisible(false);
    importStatus.beginWork();
    importASCIIResponses(s);
}

}  // namespace

void parsePostingFile(RespondentDataState& s) {
    if (s.fileChosen == 0) return;
    forms::Host& host = s.survey.host;
    host.doEvents();
    host.pointerDefault();
    s.filterDuplicates = 0;
    s.duplicateEntries.clear();
    const bool checkDuplicates = duplicateCheckWanted(s);
    // The work file beside the survey, under a name no list shows as a survey. Both files the
    // import writes beside the survey are looked at before either is: a name refused leaves the
    // folder as it was, and nothing is imported.
    const std::string workPath = core::pathBesideTheSurvey(s.survey.files.surveyPath, ".TMP");
    if ((checkDuplicates && !duplicateTableAllowed(s)) || !postingWorkFileAllowed(s, workPath)) {
        if (s.progress.setMainMenus) s.progress.setMainMenus(-1);
        return;
    }
    if (checkDuplicates && !duplicatesSettled(s)) return;

    host.doEvents();
    s.exportContentMode = 2;
    s.exportSingleLine = -1;
    s.exportAsText = 0;
    std::unique_ptr<PostingFile> lines = readPostingFile(s, postingKeys(s));
    if (!lines) return;

    host.pointerHourglass();
    core::RetryScope retry(host, 50, core::Program::Tabulon);
    if (!createPostingWorkFile(s, retry, workPath)) return;

    showParsingStatus(s);
    const bool written = writePostingRows(s, *lines);
    lines.reset();   // the posting file is closed before its rows are imported
    s.exportLine.clear();
    s.exportWork.clear();
    s.sourceOpen = 0;
    basic::tidyUp([&] { if (s.workFile.isOpen()) s.workFile.close(); });
    s.Status.unload();

    if (written) importPostingRows(s, workPath);
    host.pointerDefault();
    core::RetryScope removal(host, 50, core::Program::Tabulon);
    removal.run([&] { if (files::exists(workPath)) files::kill(workPath); });
    s.fileChosen = 0;
}

}  // namespace tabulon
