#pragma once
// The state of the analysis program's respondent-data commands: the TAB-delimited export and
// import, and the web posting import with its repeated-sender check. One RespondentDataState
// belongs to the program's state object; it works on that program's open survey
// (core::SurveySession) and reports progress through the program's `Status` window.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/dialogs/status.h"
#include "core/survey_session.h"
#include "platform/files/files.h"
#include "platform/forms/forms.h"
#include "tabulon/respondent-data/block_bytes.h"

namespace tabulon {

// What the repeated-sender dialog (formPost) is given, and what it answers.
struct PostOptionsRequest {
    std::vector<std::string> duplicates;   // list items: address, TAB, a blank, count
    int32_t duplicateCount = 0;            // labelDupCnt
    std::string surveyPath;                // labelSDBFile
    std::string postingPath;               // labelPostFile
};

// A sender address found on more than one line of a posting file.
struct DuplicateEntry {
    std::string senderAddress;     // the whole address
    int32_t postingCount = 0;      // lines that carry it
    int32_t lastPostingLine = 0;   // number of the last of them
};

struct RespondentDataWindows {
    // Shows a bad-record report of the text import modally (its own window, never an analysis
    // preview that may be open): the caption and the whole text.
    std::function<void(const std::string& caption, const std::string& text)> showBadRecordReport;
    // formPost: shown modally with the request; `duplicateAction` holds the option selected when
    // it opens and the one the user clicked when it closes. Answers whether it was left with OK.
    // Unset: not confirmed.
    std::function<bool(const PostOptionsRequest&, int16_t& duplicateAction)> showPostOptions;
    // No analysis is in force during and after an import (the program clears analysisKind).
    std::function<void()> endAnalysis;
    // Closes the survey as Close Survey does (its files could not all be opened again): the main
    // window goes back to the no-survey state. Unset: only the survey's files are closed.
    std::function<void()> closeSurvey;
};

struct RespondentDataState {
    RespondentDataState(core::SurveySession& survey, core::ProgressLink& progress,
                        forms::FormRef<core::Status>& status)
        : survey(survey), progress(progress), Status(status) {}
    RespondentDataState(const RespondentDataState&) = delete;
    RespondentDataState& operator=(const RespondentDataState&) = delete;

    core::SurveySession& survey;
    core::ProgressLink& progress;
    forms::FormRef<core::Status>& Status;
    RespondentDataWindows windows;

    // The character that never occurs inside an exported field, and what replaces it there.
    char fieldDelimiter = '\t';
    char delimiterReplacement = '|';

    // ---- export settings (the export options dialog sets them) ----
    int16_t exportContentMode = 2;      // 0 fixed-choice answers, 1 open texts, 2 both
    int16_t exportSingleLine = -1;      // -1 one line per respondent, 0 multiple-lines mode
    int16_t exportAsText = 0;           // -1 fixed-choice answers written as answer texts
    int16_t exportTitleStyle = 1;       // 0 full question text, 1 numbers with keyword, 2 numbers
    int32_t exportFromRespondent = 1, exportToRespondent = 0;
    int32_t fromQuestion = 1, toQuestion = 0;
    int16_t exportAccepted = 0;
    std::string workPath;               // the export file
    std::string exportLine, exportWork; // the line and the question being built
    files::TextFile workFile;           // the open export or posting work file

    // ---- import source ----
    int16_t fileChosen = 0;             // -1 when a file to import was chosen
    std::string chosenFolder;           // ends in the folder separator
    std::string chosenFileName;
    std::string sourcePath;
    int16_t sourceOpen = 0;
    files::ByteFile sourceFile;         // the import file, read in blocks
    std::size_t importBlockSize = ImportBlockSize;   // bytes of an import file held at a time

    // ---- posting import ----
    int16_t duplicateAction = 1;        // 0 none of a repeated sender's postings, 1 the last, 2 all
    int16_t filterDuplicates = 0;
    std::vector<DuplicateEntry> duplicateEntries;   // the repeated senders of the last check

    // Closes the import source and the work file if open (the caller's clean-up after an import).
    void closeImportFiles();
};

// The end of an import or a merge: each of the survey's open files is closed and opened again,
// shared, so that every count is read afresh. When the user gives a step up in the file-error
// dialog the survey cannot stay half open: it is closed as Close Survey closes it
// (closeSurveyNotReopened). Answers whether the survey is open again.
bool reopenSurveyFiles(RespondentDataState& data);
// The end of any work whose reopen of the survey's files the user gave up: the survey is closed
// as Close Survey closes it and a message says so.
void closeSurveyNotReopened(RespondentDataState& data);

}  // namespace tabulon
