#pragma once
// Conversion of a Java survey data file (".jdb": the survey definition with big-endian numbers and
// no CRs in the question texts) back into a survey definition. The new survey is written into a
// work file beside the target, checked record by record, and only a complete, sound conversion
// replaces the target; Cancel or a damaged ".jdb" leaves the target's old files untouched.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/dialogs/status.h"
#include "core/formats/java_survey_data.h"
#include "core/survey_session.h"
#include "platform/files/files.h"
#include "platform/forms/forms.h"

namespace tabulon {

struct JavaConversionState {
    JavaConversionState(core::SurveySession& survey, core::ProgressLink& progress,
                        forms::FormRef<core::Status>& status)
        : survey(survey), progress(progress), Status(status) {}
    JavaConversionState(const JavaConversionState&) = delete;
    JavaConversionState& operator=(const JavaConversionState&) = delete;

    core::SurveySession& survey;        // the open survey: never a target; holds reshowDialog
    core::ProgressLink& progress;
    forms::FormRef<core::Status>& Status;

    std::string jdbPath;                // the ".jdb" to read
    std::string targetPath;             // the survey definition to write
    std::string sdbPath;                // the survey definition last converted into
    int16_t convertAccepted = 0;        // -1 after the dialog was accepted and the target checked
    bool replaceExisting = false;       // the user agreed to replace a survey of that name
    files::FileIdentity replaceAgreed;  // the survey at targetPath then (or none): nothing else is replaced
    std::string lastProblem;            // why the last conversion was refused (empty when none)
};

// Caption of the conversion's messages.
inline constexpr const char* ConversionTitle = "Convert JDB File";

// The survey definition records from their ".jdb" form (core/formats/java_survey_data.h).
using core::checkJdbHeader;
using core::jdbQuestionCount;
using core::sdbHeaderRecord;
using core::sdbQuestionRecord;

// The name of the new survey definition from a typed name: ".sdb" over the four characters from
// the file name's first "." (lengthening it when fewer follow) and trailing blanks removed; a name
// without "." gets ".sdb" appended.
std::string surveyDefinitionName(std::string_view typed);

// Checks the target named by targetPath and asks before an existing survey is replaced (saying
// how many responses it holds). Refuses the open survey and files held open elsewhere. Deletes
// nothing: the old files are replaced only by a completed conversion. Sets convertAccepted.
void prepareConversionTarget(JavaConversionState& s);

// Converts jdbPath into targetPath with the Status window (left open for the caller to unload).
// True when the new survey is in place: its definition, and a text store with its header text
// (a replaced survey's response file and text store are removed first). On Cancel, a damaged
// ".jdb" or a file error, nothing of this run is left and false is returned.
bool convertJDBToSDB(JavaConversionState& s);

}  // namespace tabulon
