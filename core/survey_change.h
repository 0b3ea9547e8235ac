#pragma once
// The one commit rule for changing a survey's layout (reorder, merge of questions, the editor's
// Add, Insert, Duplicate and Delete, the response remap), so that a kill at any point leaves the
// old survey or the new one, never a mix:
//  1. prepare: the new survey definition is written completely into ".tmp" and, with stored
//     responses, the responses in the new layout into ".rmp"; both synced. Nothing else changes.
//  2. commit point: the question pictures that change number are copied to staged names, then
//     the change list ".jnl" takes its name (written and synced as ".jnw", renamed over).
//  3. apply: the response file is replaced, the pictures take their new names, the survey
//     definition is replaced last, and the change list is removed.
// Whoever opens a survey first settles a change that was cut off: with a change list it is
// finished (every apply step can run again), without one its work files are removed.
// Making a survey under a name (New Survey, clone, the Java survey conversion, the Network copy)
// follows the same rule: the survey of that name, if there is one, is replaced by the new one only
// at the commit, and its response file goes with it. The maker holds its work definition from its
// creation to the commit, which keeps a second maker of that name out.
// The new text store a reset writes under a work name before it sets the respondent count to 0
// finishes the reset when the reset was cut off with the count still 0 (the response file is
// emptied, the new store takes the old one's place), and is removed otherwise.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/survey_names.h"
#include "platform/files/files.h"

namespace core {

// The files of a change beside the survey definition.
struct SurveyChangeFiles {
    explicit SurveyChangeFiles(const std::string& sdbPath);
    std::string survey;            // ".sdb"
    std::string responses;         // ".rdb"
    std::string surveyWork;        // ".tmp": the new survey definition
    std::string responsesWork;     // ".rmp": the responses in the new layout
    std::string texts;             // ".tdb"
    std::string textsWork;         // ".tnw": the text store of a survey made under this name
    std::string changeList;        // ".jnl": exists from the commit point until the change is done
    std::string changeListWork;    // ".jnw": the change list while it is written
    std::string textStoreWork;     // ".tdw": a reset's new text store until it takes the store's name
};

// A question picture's staged name: the picture's own name with ".new" appended.
std::string stagedPicturePath(const std::string& sdbPath, int32_t question);

// What becomes of the picture named after question `question`: the staged copy takes the name,
// or the picture is removed (its question now has none).
struct PictureMove {
    int32_t question = 0;
    bool staged = false;
    bool operator==(const PictureMove&) const = default;
};

// The picture moves of a new question order (entry i = the old number of new question i, 0 for a
// new question; entry 0 unused) over `oldCount` questions: new question i shows the picture of
// its old question. Names beyond the old count that a new question takes are left alone.
// Copies every picture that changes number to its staged name and syncs it. Throws BasicError.
// A move that would read, write or remove a picture under a name pictureProblem refuses is never
// made: beginSurveyChange refuses the whole change before it is prepared, and commitSurveyChange
// again before its commit point, in case the folder changed meanwhile (pictureMovesProblem).
std::vector<PictureMove> stagePictureMoves(const std::string& sdbPath, const std::vector<int16_t>& order,
                                           int32_t oldCount);

// Why the picture moves of that order may not be made, naming the first picture refused
// (pictureProblem), empty when they may. Throws BasicError.
std::string pictureMovesProblem(const std::string& sdbPath, const std::vector<int16_t>& order, int32_t oldCount);

// Before a change is prepared (the caller holds the survey definition exclusively): removes the
// work files of an earlier attempt. Answers what stands in the way (a change list of an earlier,
// unfinished change, or question pictures that the change's new `order` over `oldCount` questions
// may not move: pictureMovesProblem, with the refusal commitSurveyChange would give), empty when the
// change may go ahead. A change refused here has written and removed nothing, so that no kill can
// leave a work file of a change that was never going to be made. An empty order moves no pictures.
std::string beginSurveyChange(const std::string& sdbPath, const std::vector<int16_t>& order = {}, int32_t oldCount = 0);

// Removes the work files of a change that is given up before its commit point (staged pictures,
// the change list's work file, ".rmp", ".tmp", in that order). Never throws.
void discardSurveyChange(const std::string& sdbPath);

enum class ChangeOutcome {
    Committed,     // the survey is the new one
    Pending,       // committed, but an apply step failed: the next open of the survey finishes it
    NotCommitted,  // nothing changed; the work files are removed
    Superseded,    // another program made a survey of that name meanwhile: what is there is not this one
};
struct ChangeResult {
    ChangeOutcome outcome = ChangeOutcome::NotCommitted;
    std::string problem;           // what failed (Pending, NotCommitted); a file the error names ends it, on a line of its own
};

// Commits a prepared change (".tmp" complete, ".rmp" when the responses change): stages the
// pictures of `order` (empty: no pictures move), writes the change list and applies it.
// `releaseSurvey` closes the caller's own handle of the survey definition just before it is
// replaced (the caller holds it exclusively until then, which keeps every other program out).
ChangeResult commitSurveyChange(const std::string& sdbPath, const std::vector<int16_t>& order, int32_t oldCount,
                                const std::function<void()>& releaseSurvey);

// Making a survey under a name: holdSurveyToReplace, beginNewSurvey, the work definition written
// through the handle beginNewSurvey opened, writeNewSurveyTextStore, commitNewSurvey (or
// discardNewSurvey when the making is given up). Each maker holds its work definition exclusively
// from its creation to the commit, so that two programs making a survey of one name at the same
// moment never share or take each other's work files: the second one is told that the survey is
// being made (SurveyBeingMade) and changes nothing.

// What a maker is told while another program is making a survey of that name.
inline constexpr const char* SurveyBeingMade = "Another program is making a survey of this name at the same time.";

// What holdSurveyToReplace found under the name.
struct SurveyHold {
    files::FileIdentity survey;   // the survey held (nothing when none is there)
    bool beingMade = false;       // another program is making a survey of that name: nothing is held
};

// Before a survey is made under the name `sdbPath` (then beginNewSurvey): finishes or rolls back
// what a killed run left, and holds a survey of that name exclusively in `replaced` until
// commitNewSurvey replaces it, so that no program opens it meanwhile or takes the work files for
// those of a killed run. Answers what it holds, which the caller compares with what the user
// agreed to replace, or that another program is making a survey of that name (no survey is there
// and another program holds the work definition). Throws BasicError (75 while another program
// holds that survey).
SurveyHold holdSurveyToReplace(const std::string& sdbPath, files::RecordFile& replaced);

// Takes the name for the survey made here (after holdSurveyToReplace): opens the work definition
// (".tmp") exclusively in `work`, empty, and removes the other work files of an earlier attempt.
// `work` stays open until the commit; the new definition is written through it. Answers what
// stands in the way (SurveyBeingMade while another program holds the work definition or has
// committed a survey of that name that is not in place yet; work files that cannot be removed),
// empty when the survey may be made. A work definition this program may not write (another
// user's) is another program's claim while any program has it open, and a leftover that is
// removed before the name is taken when none has. Throws BasicError when the work definition
// cannot be opened or emptied for another reason (it is then not held).
std::string beginNewSurvey(const std::string& sdbPath, files::ByteFile& work);

// Gives up a survey made under the name `sdbPath` before its commit: removes its work files,
// the work definition last, and closes `work`. Nothing is touched when `work` is not open or is
// no longer the file at its name (the work files there are not this program's). Never throws.
void discardNewSurvey(const std::string& sdbPath, files::ByteFile& work);

// The new survey's text store: `banner` alone, complete and synced under its work name (".tnw").
void writeNewSurveyTextStore(const std::string& sdbPath, const std::string& banner);

// Commits a survey made under the name `sdbPath` (`work` holds its definition, ".tnw" its text
// store, complete): the response file of a survey of that name is removed, the text store and
// then the definition are replaced. Found in any case, the files replaced are those of the survey
// of that name (spelt as files::resolveCase finds them), so a family spelt in mixed case is
// replaced as a whole. `releaseSurvey` closes the caller's hold of the replaced survey, and `work`
// is closed, just before the definition takes the name. `replacing` is what holdSurveyToReplace
// held: when another program put a survey under that name meanwhile, nothing is committed
// (NotCommitted, the work files are removed); when what has the name after the commit is not the
// work definition written here, the outcome is Superseded. `work` is closed on return.
ChangeResult commitNewSurvey(const std::string& sdbPath, files::ByteFile& work,
                             const std::function<void()>& releaseSurvey, const files::FileIdentity& replacing);

// True while the survey has a committed change that is not yet applied: a change list of its own
// change is there (a file under that name that is no change list, or the list of a survey made
// under another name that shares this one's work files, is not its change).
bool surveyChangePending(const std::string& sdbPath);

// The name (without its folder) of the survey that the whole change list at `changeListPath`
// makes under a name; empty for the list of another change or one that is not whole. Throws
// BasicError when the list cannot be read.
std::string surveyMadeByChangeList(const std::string& changeListPath);

// The survey that change list makes, under its maker's spelling and in the list's folder; empty
// when the list makes none, names no survey definition as the programs name them, or names a
// survey whose change list has another name (a list that is not its own). Throws BasicError when
// the list cannot be read.
std::string surveyOfChangeList(const std::string& changeListPath);

enum class SettleOutcome { Nothing, RolledBack, Finished, Busy, Failed };
struct SettleResult {
    SettleOutcome outcome = SettleOutcome::Nothing;
    std::string problem;
    int errorNumber = 0;           // Failed: the file error met
    std::string errorFile;         // Failed: the file that error names, if any
};
// Finishes or rolls back a change that was cut off, and finishes a reset that was cut off after
// its count 0 (or removes its work file), when nobody holds the survey. Nothing is touched for a
// name that is one of its own files' (surveyNameProblem), for a survey whose files share their
// names with another survey definition in the folder, or while the file under the change list's
// name is not a list of this survey's change; a leftover work file whose name is a survey
// definition's ("Poll.tmp.sdb") is never removed, and changes of the survey are refused while it is
// there (beginSurveyChange, beginNewSurvey). Busy: another program holds the survey definition,
// which may be its change or its reset under way, or the work definition, which is a survey being
// made under that name; nothing is touched. A hold is seen
// whatever this program may do with the file: where it may not write the survey definition or the
// work definition (another user's), it settles only when no other program has that file open,
// and holds it shared meanwhile; it then leaves a reset's work file to a program that may write
// the survey.
SettleResult settleInterruptedChange(const std::string& sdbPath);

// Opens the survey definition shared for reading a survey, settling an interrupted change first.
// While a change of another program is still under way the open fails with 75, so that the
// caller's retry waits for it; a change that cannot be finished fails with its file error.
void openSurveyDefinition(files::RecordFile& sdb, const std::string& sdbPath);

// Empty when a response file of `size` bytes holds whole records of a survey of `questionCount`
// questions; else the message that refuses it.
std::string responseFileMismatch(const std::string& rdbPath, long long size, int questionCount);

}  // namespace core
