#include "tabulon/respondent-data/jdb_conversion.h"

#include <algorithm>
#include <functional>

#include "core/file_error.h"
#include "core/formats/response_file.h"
#include "core/formats/survey_definition.h"
#include "core/survey_change.h"
#include "platform/basic/basic.h"
#include "platform/basic/harmless_errors.h"
#include "platform/files/files.h"

namespace tabulon {

namespace {

constexpr std::size_t RecordLength = core::SurveyRecordLength;

std::string nameWithoutFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Shows the file-error dialog for an error met while copying (an unknown number as a general
// message), the way the other respondent-data commands report a failed read or write.
void reportFileError(JavaConversionState& s, const basic::BasicError& e) {
    forms::Host& host = s.survey.host;
    host.pointerDefault();
    if (core::showFileError(host, e, core::Program::Tabulon, &s.survey.reshowDialog) ==
        core::FileErrorUnknown)
        host.msgBox(core::unexpectedFileErrorMessage(e), forms::MsgButtons::OK, forms::MsgIcon::Critical,
                    "Error Message");
}

// The problem closes the sentence; a file it names follows on a line of its own, as it came.
void refuse(JavaConversionState& s, const std::string& problem) {
    s.lastProblem = problem;
    const std::size_t lineEnd = problem.find("\r\n");
    std::string sentence = problem.substr(0, lineEnd);
    if (sentence.empty() || sentence.back() != '.') sentence += '.';
    const std::string rest = lineEnd == std::string::npos ? std::string() : problem.substr(lineEnd);
    s.survey.host.pointerDefault();
    s.survey.host.msgBox("The file " + nameWithoutFolder(s.jdbPath) + " cannot be converted: " + sentence + rest,
                         forms::MsgButtons::OK, forms::MsgIcon::Exclamation, ConversionTitle);
}

// Runs one file step of the target check: the file-error dialog at its first failure; Retry runs
// it again, except after a bad file name, which sends the user back to the dialog.
bool runChecked(JavaConversionState& s, const std::function<void()>& step) {
    forms::Host& host = s.survey.host;
    for (;;) {
        try {
            step();
            return true;
        } catch (const basic::BasicError& e) {
            host.pointerDefault();
            const int16_t answer =
                core::showFileError(host, e, core::Program::Tabulon, &s.survey.reshowDialog);
            if (answer == core::FileErrorUnknown)
                host.msgBox(core::unexpectedFileErrorMessage(e), forms::MsgButtons::OK, forms::MsgIcon::Critical,
                            "Error Message");
            if (answer != core::FileErrorRetry || e.number() == basic::err::BadFileName) return false;
        }
    }
}

// The respondent count of an existing survey definition, or -1 when it cannot be read as one.
int32_t storedRespondentCount(const std::string& sdb) {
    try {
        files::ByteFile f;
        f.open(sdb, files::Share::Shared, files::ByteFile::Mode::ReadOnly);
        const std::string record = f.read(1, RecordLength);
        f.close();
        const core::SurveyHeader header = core::SurveyHeader::decode(record);
        if (!core::isAcceptedFormat(header)) return -1;
        return header.respondentCount;
    } catch (const basic::BasicError&) {
        return -1;
    }
}

// Asks before the survey at `target` is replaced, saying how many responses it holds.
bool confirmOverwrite(JavaConversionState& s, const std::string& target) {
    forms::Host& host = s.survey.host;
    host.pointerDefault();
    const int32_t responses = storedRespondentCount(target);
    std::string text = "File Already Exists : " + nameWithoutFolder(target) + " Overwrite it?";
    text += "\r\n\r\nThe survey's definition, its response file";
    if (responses >= 0) text += " (" + std::to_string(responses) + " responses)";
    text += " and its text store will be replaced when the conversion is complete.";
    return host.msgBox(text, forms::MsgButtons::YesNo, forms::MsgIcon::None, "File Information",
                       forms::MsgDefault::Second) == forms::MsgResult::Yes;
}

}  // namespace

std::string surveyDefinitionName(std::string_view typed) {
    std::string name(typed);
    const auto slash = name.find_last_of('/');
    const auto dot = name.find('.', slash == std::string::npos ? 0 : slash + 1);
    if (dot == std::string::npos) return name + ".sdb";
    name += "   ";
    name.replace(dot, 4, ".sdb");
    const auto last = name.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : name.substr(0, last + 1);
}

void prepareConversionTarget(JavaConversionState& s) {
    forms::Host& host = s.survey.host;
    s.convertAccepted = 0;
    s.replaceExisting = false;
    // A survey whose name differs only in case is the survey of that name: it is made again under
    // its own spelling, and its files are found as every program finds them.
    std::string target = s.targetPath;
    std::string existing;
    if (!runChecked(s, [&] { existing = files::dir(target); })) return;
    if (!existing.empty()) target = target.substr(0, target.size() - nameWithoutFolder(target).size()) + existing;
    const std::string rdb = core::siblingPath(target, ".rdb");
    const std::string tdb = core::siblingPath(target, ".tdb");

    // The open survey, or a survey held open elsewhere, cannot be replaced under its users.
    const auto present = [](const std::string& path) { return files::exists(path); };
    bool inUse = false;
    bool listed = false;
    if (!runChecked(s, [&] {
            listed = present(target);
            // The path of a survey closed earlier stays behind: only an open one counts.
            const bool openHere =
                listed && s.survey.files.sdb.isOpen() && files::sameFile(target, s.survey.files.surveyPath);
            inUse = openHere || (listed && (files::sameFile(target, s.jdbPath) || files::isHeldOpen(target))) ||
                    (present(rdb) && files::isHeldOpen(rdb)) || (present(tdb) && files::isHeldOpen(tdb));
        }))
        return;
    if (inUse) {
        host.pointerDefault();
        host.msgBox("The survey " + nameWithoutFolder(target) +
                        " is open or in use and cannot be replaced.\r\nPlease choose another file name.",
                    forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "File Information");
        return;
    }

    s.replaceAgreed = {};
    if (listed) {
        // What the question names is what the conversion may replace, and nothing else.
        if (!runChecked(s, [&] { s.replaceAgreed = files::identityOf(target); })) return;
        if (!confirmOverwrite(s, target)) return;
        s.replaceExisting = true;
    }
    s.targetPath = target;
    s.convertAccepted = -1;
}

namespace {

void showConversionStatus(JavaConversionState& s) {
    forms::Host& host = s.survey.host;
    core::Status& status = s.Status.get();
    status.setCaption("Generate SDB Survey File");
    status.labelProcessingStatus.setCaption("Creating Survey File");
    status.labelProcessingTopCat.setCaption("Formatting Survey Header");
    status.labelProcessingTopCat.setVisible(true);
    status.buttonCancelPrint.setVisible(true);
    host.doEvents();
    status.beginWork();
    host.doEvents();
}

enum class Copied { All, Cancelled, Refused };

// Copies the header and every question into the work file, each record in this platform's byte
// order. A file that is no Java survey, or a damaged question, refuses the copy (problem says
// why); the user may cancel between questions. A failing read or write throws.
Copied copyDefinition(JavaConversionState& s, files::ByteFile& in, files::ByteFile& out, std::string& problem) {
    forms::Host& host = s.survey.host;
    const std::string header = in.read(1, RecordLength);
    problem = checkJdbHeader(header, in.length());
    if (!problem.empty()) return Copied::Refused;
    showConversionStatus(s);

    out.write(1, sdbHeaderRecord(header));
    if (core::Status* shown = s.Status.ifLoaded()) shown->labelProcessingStatus.setCaption("Formatting Question");
    const int32_t count = jdbQuestionCount(header);
    Copied copied = Copied::All;
    for (int32_t q = 1; q <= count; ++q) {
        host.doEvents();
        if (core::Status* shown = s.Status.ifLoaded())
            shown->labelProcessingTopCat.setCaption("Number " + std::to_string(q));
        host.doEvents();
        if (s.progress.cancelRequested == -1) {
            copied = Copied::Cancelled;
            break;
        }
        const long long position = static_cast<long long>(RecordLength) * q + 1;
        const std::string record = sdbQuestionRecord(in.read(position, RecordLength));
        const std::string damage = core::checkQuestionRecord(core::QuestionRecord::decode(record));
        if (!damage.empty()) {
            problem = "question " + std::to_string(q) + " is damaged (" + damage + ")";
            return Copied::Refused;
        }
        out.write(position, record);
    }
    in.close();   // the copy stays held until the commit
    return copied;
}

// The complete copy and its text store take the place of the survey of that name, the definition
// last; the replaced survey's response file goes at the same commit.
bool installConvertedSurvey(JavaConversionState& s, const std::string& target, files::RecordFile& replaced,
                            const files::FileIdentity& held, files::ByteFile& work) {
    forms::Host& host = s.survey.host;
    const bool written = runChecked(
        s, [&] { core::writeNewSurveyTextStore(target, core::tdbHeaderText(core::Program::Tabulon)); });
    if (!written) core::discardNewSurvey(target, work);
    const core::ChangeResult result =
        written ? core::commitNewSurvey(target, work, [&] { replaced.close(); }, held) : core::ChangeResult{};
    replaced.close();
    s.replaceExisting = false;
    host.pointerDefault();
    if (!written) return false;
    if (result.outcome == core::ChangeOutcome::NotCommitted || result.outcome == core::ChangeOutcome::Superseded) {
        refuse(s, result.problem);
        return false;
    }
    // The survey is made; only its last step waits for the next open: said as done, then why not whole.
    if (result.outcome == core::ChangeOutcome::Pending)
        host.msgBox("The file " + nameWithoutFolder(s.jdbPath) + " was converted, but not completely:\r\n" +
                        result.problem,
                    forms::MsgButtons::OK, forms::MsgIcon::Exclamation, ConversionTitle);
    return true;
}

}  // namespace

bool convertJDBToSDB(JavaConversionState& s) {
    forms::Host& host = s.survey.host;
    host.pointerHourglass();
    s.lastProblem.clear();
    s.sdbPath = s.targetPath;
    const std::string target = s.targetPath;

    files::RecordFile replaced;   // a survey of that name, held until the converted one takes its place
    files::ByteFile out;          // the work definition, held from its creation to the commit
    files::ByteFile in;
    const auto discard = [&] {
        basic::tidyUp([&] { in.close(); });
        core::discardNewSurvey(target, out);
        replaced.close();
        host.pointerDefault();
        return false;
    };

    core::RetryScope retry(host, 20, core::Program::Tabulon, &s.survey.reshowDialog);
    // What is held must be what the user agreed to replace (nothing, or the survey the question
    // named); a survey put there meanwhile is asked about again.
    core::SurveyHold hold;
    for (;;) {
        if (!retry.run([&] { hold = core::holdSurveyToReplace(target, replaced); })) return discard();
        if (hold.beingMade) {
            discard();
            refuse(s, core::SurveyBeingMade);
            return false;
        }
        if (!hold.survey.present || hold.survey == s.replaceAgreed) break;
        replaced.close();
        if (!confirmOverwrite(s, target)) return discard();
        host.pointerHourglass();
        s.replaceAgreed = hold.survey;
    }
    std::string begun;
    if (!retry.run([&] { begun = core::beginNewSurvey(target, out); })) return discard();
    if (!begun.empty()) {
        discard();
        refuse(s, begun);
        return false;
    }
    if (!retry.run([&] { in.open(s.jdbPath, files::Share::Shared, files::ByteFile::Mode::ReadOnly); }))
        return discard();

    Copied copied = Copied::All;
    std::string problem;
    try {
        copied = copyDefinition(s, in, out, problem);
    } catch (const basic::BasicError& e) {
        discard();
        reportFileError(s, e);
        return false;
    }
    if (copied == Copied::Refused) {
        discard();
        refuse(s, problem);
        return false;
    }
    if (copied == Copied::Cancelled) return discard();
    return installConvertedSurvey(s, target, replaced, hold.survey, out);
}

}  // namespace tabulon
