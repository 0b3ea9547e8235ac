#pragma once
// The TAB-delimited import: reads a file in the export layout (fixed-choice and open answers, one
// line per respondent, numbers), checks every line's field count and every value against its
// question, and after the user's consent appends one respondent per line.
#include <string>
#include <string_view>
#include <vector>

#include "tabulon/respondent-data/block_bytes.h"
#include "tabulon/respondent-data/respondent_data_state.h"

namespace tabulon {

inline constexpr int16_t ColumnOtherText = 98;
inline constexpr int16_t ColumnDualOtherText = 99;
inline constexpr int MaxCommentLength = 32767;
inline constexpr int MaxBadRecords = 100;

// One field of an import line: its question, its kind (the question type, or ColumnOtherText /
// ColumnDualOtherText), the largest value and the longest text it may hold.
struct ImportColumn {
    int question = 0;
    int16_t kind = 0;
    int32_t maximum = 0;
    int32_t maximumLength = 0;
};

// The longest text a survey stores (a comment). A field of an import line keeps at most this many
// bytes: a line of any length is read in blocks without being held whole, and a longer field is
// cut, as storing it would cut it.
inline constexpr std::size_t ImportFieldLimit = MaxCommentLength;

// One field of an import line, cut to ImportFieldLimit bytes.
struct ImportField {
    std::string text;
    bool cut = false;       // bytes beyond the limit were left out
    bool cutText = false;   // and not all of them were blanks
};

// The fields of one import line: the first few of them, and how many the line holds.
struct ImportRecord {
    std::vector<ImportField> fields;
    long long fieldCount = 0;
};

// The lines of an import file, one at a time: LF, CR LF and CR each end a line, and the end of
// the file ends the last one. NUL and the other control bytes but TAB are left out of the lines.
class ImportLines {
public:
    explicit ImportLines(BlockBytes& bytes) : bytes_(bytes) {}
    // The next line; false at the end of the file. A read failure throws basic::BasicError.
    bool next(std::string& line);
    // The next line split at its TABs, keeping its first `keep` fields (each cut to
    // ImportFieldLimit) and counting all of them: memory stays the same for a line of any length.
    bool next(ImportRecord& record, std::size_t keep);
    void rewind() { position_ = 0; }

private:
    BlockBytes& bytes_;
    long long position_ = 0;
};

// Every line of `bytes` by the same rules.
std::vector<std::string> splitImportLines(std::string_view bytes);

// The columns of a record of the open survey (every question, the comment not included).
std::vector<ImportColumn> importColumns(const core::SurveySession& survey);
// The number of fields every record holds (the comment included when comments are collected).
int expectedFieldCount(const core::SurveySession& survey);

// Imports the file chosenFolder + chosenFileName when fileChosen is set. The caller has shown
// Status (labelProcessingTopCat and labelProcessingSubCat visible); on every way out the source
// file is closed and Status unloaded.
void importASCIIResponses(RespondentDataState& state);

}  // namespace tabulon
