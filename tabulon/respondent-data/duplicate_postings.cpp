#include "tabulon/respondent-data/duplicate_postings.h"

#include <map>

#include "core/file_error.h"
#include "core/files_beside_the_survey.h"
#include "core/formats/byte_order.h"
#include "core/formats/survey_definition.h"
#include "core/survey_names.h"
#include "platform/basic/basic.h"
#include "platform/basic/harmless_errors.h"
#include "tabulon/respondent-data/posting_file.h"

namespace tabulon {

namespace {

void putInt32(std::string& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

}  // namespace

std::string duplicateRecord(const std::string& address, int32_t count, int32_t lastLine) {
    std::string record = basic::fixedField(address, DuplicateAddressLength);
    putInt32(record, count);
    putInt32(record, lastLine);
    return record;
}

namespace {

// A table as every build writes it: record 1 holds the number of entries after 15 blanks, and
// the entries follow in records of their own (fewer where a check was cut off); or nothing yet.
bool holdsDuplicateTable(const std::string& start, long long length) {
    if (length == 0) return true;
    if (length % DuplicateRecordLength != 0 || start.size() < static_cast<std::size_t>(DuplicateRecordLength))
        return false;
    if (start.compare(0, DuplicateAddressLength, std::string(DuplicateAddressLength, ' ')) != 0) return false;
    const auto entries = core::bytes::get<int32_t>(start, DuplicateAddressLength);
    return entries >= 0 && length / DuplicateRecordLength <= entries + 1LL;
}

const core::EarlierFileKind DuplicateTableKind{static_cast<std::size_t>(DuplicateRecordLength), holdsDuplicateTable};

// The table file: replaced by every check; its errors follow the retry contract. A table an
// earlier build left under the survey-path rule's name is taken over first, so that it is
// replaced under the new name and no longer listed as a survey.
bool createDuplicateTable(RespondentDataState& s, core::RetryScope& retry, files::RecordFile& table) {
    const std::string tablePath = duplicateTablePath(s);
    s.survey.host.pointerHourglass();
    core::takeOverEarlierFile(s.survey.files.surveyPath, ".TPP", DuplicateTableKind);
    bool found = false;
    return retry.run([&] { found = files::exists(tablePath); }) &&
           (!found || retry.run([&] { files::kill(tablePath); })) &&
           retry.run([&] { table.open(tablePath, DuplicateRecordLength, files::Share::Exclusive); });
}

void showCheckingStatus(RespondentDataState& s) {
    core::Status& status = s.Status.get();
    status.setCaption("Import: " + s.sourcePath);
    status.labelProcessingStatus.setCaption("Completion Status");
    status.labelProcessingTopCat.setCaption("Checking for Duplicate Survey Submissions");
    status.labelProcessingTopCat.setVisible(true);
    status.labelProcessingSubCat.setVisible(true);
    status.labelProcessingQuestion.setVisible(false);
    status.buttonCancelPrint.setVisible(false);
    if (!status.workRunning()) status.beginWork();
}

// Counting pass: every address in the order of its first line, compared whole; the senders of
// more than one posting, with their count and last line.
std::vector<DuplicateEntry> repeatedSenders(RespondentDataState& s, PostingFile& lines) {
    std::vector<DuplicateEntry> senders;
    std::map<std::string, std::size_t> index;
    int32_t lineNumber = 0;
    for (std::string line; lines.next(line);) {
        ++lineNumber;
        if (core::Status* shown = s.Status.ifLoaded()) shown->labelProcessingSubCat.setCaption(basic::strLong(lineNumber));
        s.survey.host.doEvents();
        const auto address = senderAddress(line);
        if (!address) continue;
        auto [it, added] = index.emplace(*address, senders.size());
        if (added) senders.push_back({*address, 0, 0});
        DuplicateEntry& e = senders[it->second];
        ++e.postingCount;
        e.lastPostingLine = lineNumber;
    }
    std::vector<DuplicateEntry> repeated;
    for (const auto& e : senders)
        if (e.postingCount > 1) repeated.push_back(e);
    return repeated;
}

// Record 1 holds the number of entries; each entry follows in a record of its own.
bool writeDuplicateTable(core::RetryScope& retry, files::RecordFile& table, const std::vector<DuplicateEntry>& entries) {
    const auto m = static_cast<int32_t>(entries.size());
    bool written = retry.run([&] { table.put(1, duplicateRecord("", m, 0)); });
    for (int32_t k = 0; written && k < m; ++k) {
        const DuplicateEntry& e = entries[static_cast<std::size_t>(k)];
        written = retry.run([&] { table.put(k + 2, duplicateRecord(e.senderAddress, e.postingCount, e.lastPostingLine)); });
    }
    return written;
}

}  // namespace

std::string duplicateTablePath(const RespondentDataState& s) {
    return core::pathBesideTheSurvey(s.survey.files.surveyPath, ".TPP");
}

bool duplicateTableAllowed(RespondentDataState& s) {
    const std::string problem = core::fileBesideTheSurveyProblem(s.survey.files.surveyPath, duplicateTablePath(s),
                                                             "table of duplicate postings");
    if (problem.empty()) return true;
    s.survey.host.pointerDefault();
    s.survey.host.msgBox(problem, forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Processing the Posting File");
    return false;
}

void postingFileUnreadable(RespondentDataState& s) {
    s.survey.host.pointerDefault();
    s.survey.host.msgBox("Error Opening the Internet Posting File\r\nPossibly in use or Access Restriction!",
                         forms::MsgButtons::OK, forms::MsgIcon::None, "File Open Error");
    s.sourceOpen = 0;
    s.Status.unload();
}

std::unique_ptr<PostingFile> readPostingFile(RespondentDataState& s, PostingKeys keys) {
    std::unique_ptr<PostingFile> lines;
    try {
        lines = std::make_unique<PostingFile>(s.sourcePath, s.importBlockSize, std::move(keys));
    } catch (const basic::BasicError&) {
        postingFileUnreadable(s);
        return nullptr;
    }
    s.sourceOpen = -1;
    s.fileChosen = 0;
    return lines;
}

DuplicateCheck checkDuplicatePostings(RespondentDataState& s) {
    forms::Host& host = s.survey.host;
    host.doEvents();
    // The table is this check's own file, removed and written anew: never under a survey's name.
    if (!duplicateTableAllowed(s)) return DuplicateCheck::Failed;
    std::unique_ptr<PostingFile> lines = readPostingFile(s, senderKeys());
    if (!lines) return DuplicateCheck::Failed;

    files::RecordFile table;
    core::RetryScope retry(host, 50, core::Program::Tabulon);
    if (!createDuplicateTable(s, retry, table)) {
        s.Status.unload();
        return DuplicateCheck::Failed;
    }
    showCheckingStatus(s);
    s.duplicateEntries = repeatedSenders(s, *lines);
    const bool unreadable = lines->failed();
    lines.reset();   // closed before the user is asked
    if (unreadable) {
        basic::tidyUp([&] { table.close(); });
        postingFileUnreadable(s);
        return DuplicateCheck::Failed;
    }
    const bool written = writeDuplicateTable(retry, table, s.duplicateEntries);
    basic::tidyUp([&] { table.close(); });
    if (!written) {
        s.Status.unload();
        return DuplicateCheck::Failed;
    }

    s.Status.unload();   // the dialog takes input; the import shows the window again
    PostOptionsRequest request;
    request.duplicateCount = static_cast<int32_t>(s.duplicateEntries.size());
    request.surveyPath = s.survey.files.surveyPath;
    request.postingPath = s.sourcePath;
    for (const auto& e : s.duplicateEntries)
        request.duplicates.push_back(e.senderAddress + "\t " + std::to_string(e.postingCount));
    host.pointerDefault();
    const bool confirmed = s.windows.showPostOptions && s.windows.showPostOptions(request, s.duplicateAction);
    return confirmed ? DuplicateCheck::Confirmed : DuplicateCheck::NotConfirmed;
}

}  // namespace tabulon
