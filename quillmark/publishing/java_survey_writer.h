#pragma once
// The Java survey data file (".jdb"): the survey definition record for record, every number
// stored most significant byte first and the carriage returns of the question texts left out.
// "Generate &Java Applet Survey" asks for the name, replaces an existing file only after a
// question, and writes with the progress window; Cancel removes the unfinished file.
#include <string>
#include <string_view>

#include "core/formats/java_survey_data.h"
#include "quillmark/publishing/publishing.h"

namespace quillmark {

// The command: proposes "<survey>.jdb", shows formExportJAVA, writes on OK.
void menuGenerateJAVA_Click(Publishing& p);

// The name OK of the dialog takes: ".jdb" written over the file name's extension (from its first
// "."; the name may grow), or appended when the name has none.
std::string javaFileName(std::string_view typed);

// Asks before an existing designer.workPath is replaced and deletes it after Yes; sets
// javaFileAccepted. A name that is one of the open survey's files is refused.
void confirmJavaFileOverwrite(Publishing& p);

// Writes designer.workPath. False when nothing complete was written (opens given up, Cancel of
// the progress window, or a failed read or write; the unfinished file is removed).
bool generateJavaSurvey(Publishing& p);

// The Java form of the records (core/formats/java_survey_data.h).
using core::javaHeaderRecord;
using core::javaQuestionRecord;

}  // namespace quillmark
