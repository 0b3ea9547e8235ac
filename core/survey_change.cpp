#include "core/survey_change.h"

#include <cctype>
#include <cstdio>
#include <optional>

#include "core/formats/response_file.h"
#include "core/formats/survey_definition.h"
#include "core/survey_names.h"
#include "platform/basic/basic.h"

namespace core {

namespace {

constexpr const char* ListMark = "SURVEY CHANGE";
constexpr const char* ListEnd = "END";
constexpr const char* StagedSuffix = ".new";

std::string describe(const basic::BasicError& e) {
    return "error " + std::to_string(e.number()) + (e.description().empty() ? "" : " (" + e.description() + ")");
}

// A problem sentence about the error `e`: the file the error names follows on a line of its own,
// as in every file-error message.
std::string problemWith(const std::string& before, const basic::BasicError& e, const std::string& after = ".") {
    return before + " (" + describe(e) + ")" + after + (e.fileName().empty() ? "" : "\r\n" + e.fileName());
}

void removeIfThere(const std::string& path) {
    if (files::exists(path)) files::kill(path);
}

// Every staged picture of the survey in its folder: names of the form "<picture of n>.new".
std::vector<std::string> stagedPictures(const std::string& sdbPath) {
    std::vector<std::string> found;
    const std::string folder = files::folderPart(sdbPath);
    for (const std::string& name : files::listFiles(folder, "*" + std::string(StagedSuffix))) {
        const std::string base = name.substr(0, name.size() - 4);
        std::size_t digits = base.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(base[digits - 1]))) --digits;
        const std::string number = base.substr(digits);
        if (number.size() < 3 || number.size() > 9) continue;
        const int n = std::stoi(number);
        if (files::namePart(questionPicturePath(sdbPath, n)) == base) found.push_back(files::joinPath(folder, name));
    }
    return found;
}

constexpr const char* ResponsesRemoved = "responses removed";
constexpr const char* SurveyMade = "survey ";

// What a change list says: the pictures that move, and whether the survey's response file goes
// (a survey made under the name of an existing one), and the name of a survey made under a name
// (the definition's own name, without its folder), which finds the survey of a list in its folder.
// The name stands after the end mark: a program that reads lists only to that mark applies the
// list as before and passes over it.
struct ChangeList {
    std::vector<PictureMove> moves;
    bool removeResponses = false;
    std::string survey;
    bool whole = false;   // read to its end mark: a list a program wrote
};

std::string changeListText(const ChangeList& list) {
    std::string text = std::string(ListMark) + "\n";
    if (list.removeResponses) text += std::string(ResponsesRemoved) + "\n";
    for (const PictureMove& m : list.moves)
        text += "picture " + std::to_string(m.question) + (m.staged ? " staged\n" : " removed\n");
    text += std::string(ListEnd) + "\n";
    if (!list.survey.empty()) text += SurveyMade + list.survey + "\n";
    return text;
}

// The picture moves of a change list; a list that is not whole (it never is, as it takes its name
// only when complete) moves no pictures.
ChangeList parseChangeList(const std::string& text) {
    ChangeList list;
    std::vector<PictureMove>& moves = list.moves;
    std::size_t at = 0;
    bool first = true, ended = false;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (first) {
            if (line != ListMark) return {};
            first = false;
            continue;
        }
        if (ended) {
            if (line.rfind(SurveyMade, 0) == 0) list.survey = line.substr(std::string(SurveyMade).size());
            continue;
        }
        if (line == ListEnd) {
            ended = true;
            continue;
        }
        if (line == ResponsesRemoved) {
            list.removeResponses = true;
            continue;
        }
        PictureMove m;
        char fate[16] = {};
        long long q = 0;
        if (std::sscanf(line.c_str(), "picture %lld %15s", &q, fate) != 2 || q < 1 || q > 2147483647LL)
            return {};
        m.question = static_cast<int32_t>(q);
        const std::string f = fate;
        if (f == "staged")
            m.staged = true;
        else if (f != "removed")
            return {};
        moves.push_back(m);
    }
    if (!ended) return {};
    list.whole = true;
    return list;
}

// No change list a program writes is larger (a line for each picture of at most 32,767 questions
// and the survey's name): a larger file under a change list's name is none, and is not read.
constexpr long long LargestChangeList = 1LL << 20;

// The file's text, or nothing when it is larger than `largest` (it is then not read at all).
std::optional<std::string> readSmallFile(const std::string& path, long long largest) {
    files::ByteFile f;
    f.open(path, files::Share::Shared, files::ByteFile::Mode::ReadOnly);
    const long long length = f.length();
    if (length > largest) return std::nullopt;
    return f.read(1, static_cast<std::size_t>(length));
}

std::string readWhole(const std::string& path) { return readSmallFile(path, LargestChangeList).value_or(""); }

// What the file under a survey's change list name is.
enum class ListState {
    None,      // no file there
    Own,       // a change list of this survey's change
    Foreign,   // a change list that names another survey (one made under another name that shares this
               // one's work files, or one whose list this is not): never applied
    NotAList,  // something else (a survey definition named so, a damaged or foreign file): never applied
    Unclaimed, // a list of a survey made under a name when no survey is there and the list does not make
               // one under this name as the programs name surveys: never applied
};
struct ChangeListLook {
    ListState state = ListState::None;
    ChangeList list;
    std::string path;   // as spelt on disk
};

ChangeListLook lookAtChangeList(const SurveyChangeFiles& f) {
    ChangeListLook look;
    if (!files::exists(f.changeList)) return look;
    look.path = files::resolveCase(f.changeList);
    const std::optional<std::string> text = readSmallFile(look.path, LargestChangeList);
    if (text) look.list = parseChangeList(*text);
    if (!look.list.whole)
        look.state = ListState::NotAList;
    else if (!look.list.survey.empty() && !basic::equalsNoCase(look.list.survey, files::namePart(f.survey)))
        look.state = ListState::Foreign;
    else if (files::exists(f.survey))
        look.state = ListState::Own;
    else
        // No survey there: the list can only be that of a survey made under this very name, which
        // it names, and the programs make a survey only under a name with ".sdb" after its first
        // "." (as the file dialog finishes one). Anything else is left as it is.
        look.state = !look.list.survey.empty() && isMadeDefinitionName(files::namePart(f.survey)) ? ListState::Own
                                                                                                 : ListState::Unclaimed;
    return look;
}

// What keeps the survey at `sdbPath` from being changed, or made under that name, because a name
// its change writes under is taken by something that is not this survey's work: its own name, a
// survey that shares its files' names, a change list of another survey or a file that is no change
// list, a work file whose name is a survey definition's. Empty when none is in the way (a change
// list of this survey's own change is left to the caller). Throws BasicError when the folder or the
// list cannot be read.
std::string workFileInTheWay(const std::string& sdbPath) {
    const SurveyChangeFiles f(sdbPath);
    if (const std::string problem = surveyNameProblem(sdbPath); !problem.empty()) return problem;
    const ChangeListLook look = lookAtChangeList(f);
    if (look.state == ListState::Own) return {};
    if (look.state == ListState::Foreign) {
        const std::string named = files::joinPath(files::folderPart(f.survey), look.list.survey);
        const std::string itsList = files::namePart(siblingPath(named, ".jnl"));
        const bool sameList = basic::equalsNoCase(itsList, files::namePart(look.path));
        if (sameList && isMadeDefinitionName(look.list.survey))
            return "The change list " + look.path + " beside this survey is that of the survey " + look.list.survey +
                   ", being made in this folder; it is left for that survey's next open. Nothing was changed. Open "
                   "that survey first, then try again.";
        return "The file " + look.path + " has the name of this survey's change list, but it is a change list "
               "that names another survey, " + look.list.survey +
               (sameList ? std::string() : ", whose own change list is " + itsList) +
               ": it is no change of this survey, and it is left as it is. Nothing was changed. Move it away, then "
               "try again.";
    }
    if (look.state == ListState::Unclaimed)
        return "The change list " + look.path + " beside this survey belongs to no survey there, and it does not "
               "make one under this name; it is left as it is. Nothing was changed. Move it away, then try again.";
    if (look.state == ListState::NotAList)
        return "The file " + look.path + " has the name of this survey's change list but is no change list; it is "
               "left as it is. Nothing was changed. Move or rename it, then try again.";
    for (const std::string* work : {&f.surveyWork, &f.responsesWork, &f.textsWork, &f.changeListWork, &f.textStoreWork}) {
        if (files::isDefinitionName(files::namePart(*work)) && files::exists(*work))
            return "The file " + files::resolveCase(*work) + " has a name this survey's change writes under, and "
                   "may be another survey; it is left as it is. Nothing was changed. Move or rename it, then try "
                   "again.";
    }
    return {};
}

// The apply steps: each may run again after a kill and finds its work done.
void applyChange(const SurveyChangeFiles& f, const ChangeList& list, const std::function<void()>& releaseSurvey) {
    if (list.removeResponses)
        removeIfThere(f.responses);
    else if (files::exists(f.responsesWork))
        files::replaceFile(f.responsesWork, f.responses);
    if (files::exists(f.textsWork)) files::replaceFile(f.textsWork, f.texts);
    for (const PictureMove& m : list.moves) {
        const std::string picture = questionPicturePath(f.survey, m.question);
        if (m.staged) {
            const std::string staged = stagedPicturePath(f.survey, m.question);
            if (files::exists(staged)) files::replaceFile(staged, picture);
        } else {
            removeIfThere(picture);
        }
    }
    if (releaseSurvey) releaseSurvey();
    if (files::exists(f.surveyWork)) files::replaceFile(f.surveyWork, f.survey);
    removeIfThere(f.changeList);
}

// A reset writes its new text store (the header text alone, synced) under a work name before it
// sets the respondent count to 0, and lets it take the store's name after emptying the response
// file. Cut off in between (killed, or a step given up), it is finished here while `hold` keeps
// every other program out of the survey: when the work file is whole and the count is still 0,
// every record of the response file and every text of the store lie beyond the count, and the
// response file is emptied and the new store takes the old one's place. Once a respondent has been
// stored (the count is not 0), those files hold its answers and nothing is emptied. Answers
// whether the work file belongs to a reset to finish: then the reset is finished, or left for a
// later open while another program still has the response file or the text store open; false,
// with nothing touched, when the work file is only a leftover.
bool finishCutOffReset(const SurveyChangeFiles& f, files::RecordFile& hold) {
    const std::string store = readWhole(f.textStoreWork);
    if (store != tdbHeaderText(Program::Tabulon) && store != tdbHeaderText(Program::Vantrel)) return false;
    if (SurveyHeader::decode(hold.get(1)).respondentCount != 0) return false;
    if (files::isHeldOpen(f.responses) || files::isHeldOpen(f.texts)) return true;
    if (files::exists(f.responses)) {
        files::ByteFile responses;
        responses.open(files::resolveCase(f.responses), files::Share::Exclusive);
        responses.truncate(0);
        responses.sync();
    }
    files::replaceFile(f.textStoreWork, f.texts);
    return true;
}

void removeStagedPictures(const std::string& sdbPath) {
    for (const std::string& path : stagedPictures(sdbPath)) removeIfThere(path);
}

// Removes a work file left by a run that ended, unless its name is a survey definition's
// ("Poll.tmp.sdb" is the work definition of "Poll.sdb.sdb", and may as well be a survey copied into
// the folder): such a file is never taken for a leftover, and the survey cannot be changed while
// it is there (workFileInTheWay).
void removeLeftover(const std::string& path) {
    if (!files::isDefinitionName(files::namePart(path))) removeIfThere(path);
}

// The work files of a change beside its work definition: the staged pictures, the change list,
// the responses and the texts under their work names. `leftovers`: they are what a run that ended
// left, and a name that is a survey definition's is left alone (removeLeftover); otherwise they
// are this program's own, made while it held the work definition.
void removeWorkFilesBesideTheDefinition(const std::string& sdbPath, bool leftovers = true) {
    const SurveyChangeFiles f(sdbPath);
    const auto remove = [leftovers](const std::string& path) {
        if (leftovers)
            removeLeftover(path);
        else
            removeIfThere(path);
    };
    removeStagedPictures(sdbPath);
    remove(f.changeListWork);
    remove(f.responsesWork);
    remove(f.textsWork);
}

// The same, each pass tried a few times so that a passing error leaves nothing behind; what is
// still there is removed by the next open of the survey. The work definition goes last when
// `withDefinition`.
void removeWorkFilesPatiently(const std::string& sdbPath, bool withDefinition) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            removeWorkFilesBesideTheDefinition(sdbPath, false);
            if (withDefinition) removeIfThere(SurveyChangeFiles(sdbPath).surveyWork);
            return;
        } catch (const basic::BasicError&) {
            // Tried again; the next open of the survey removes what is still there.
        }
    }
}

// How a settle holds a file that no other program may use while it works.
enum class SettleHold {
    Exclusive,   // held exclusively here
    Shared,      // held shared here: this program may not write the file, and no other program had it open
    Held,        // another program has it open (or it cannot be read here, so its hold cannot be seen)
    Gone,        // no file there
};

// Holds `path` (as spelt on disk) for a settle where this program may not write it (another
// user's file), so cannot hold it exclusively, yet must see another program's hold as every
// program does: it looks whether any other program has the file open and, when none has, holds it
// shared through `shared`, read-only. Unlike a look alone, that hold lasts until the settle ends:
// a maker's claim, a change and a settle that can write the file all need it exclusively and are
// kept out meanwhile, and one more program that may only read it finds it open and leaves it.
SettleHold holdWithoutWriteAccess(const std::string& path, files::ByteFile& shared) {
    try {
        if (files::isHeldOpen(path)) return SettleHold::Held;
        shared.open(path, files::Share::Shared, files::ByteFile::Mode::ReadOnly, files::Spelling::Exact);
    } catch (const basic::BasicError& e) {
        if (e.number() == basic::err::FileNotFound) return SettleHold::Gone;
        // Taken exclusively since the look, or not even readable here.
        if (e.number() == basic::err::PathFileAccess || e.number() == basic::err::PermissionDenied)
            return SettleHold::Held;
        throw;
    }
    return SettleHold::Shared;
}

// Holds `path` (as spelt on disk) for a settle: exclusively by `openExclusive` when this program
// may write the file, else as holdWithoutWriteAccess does.
SettleHold holdForSettling(const std::string& path, const std::function<void()>& openExclusive,
                           files::ByteFile& shared) {
    try {
        openExclusive();
        return SettleHold::Exclusive;
    } catch (const basic::BasicError& e) {
        if (e.number() == basic::err::PathFileAccess) return SettleHold::Held;
        if (e.number() == basic::err::FileNotFound) return SettleHold::Gone;
        if (e.number() != basic::err::PermissionDenied) throw;
    }
    return holdWithoutWriteAccess(path, shared);
}

}  // namespace

SurveyChangeFiles::SurveyChangeFiles(const std::string& sdbPath)
    : survey(sdbPath),
      responses(siblingPath(sdbPath, ".rdb")),
      surveyWork(siblingPath(sdbPath, ".tmp")),
      responsesWork(siblingPath(sdbPath, ".rmp")),
      texts(siblingPath(sdbPath, ".tdb")),
      textsWork(siblingPath(sdbPath, ".tnw")),
      changeList(siblingPath(sdbPath, ".jnl")),
      changeListWork(siblingPath(sdbPath, ".jnw")),
      textStoreWork(siblingPath(sdbPath, ".tdw")) {}

std::string stagedPicturePath(const std::string& sdbPath, int32_t question) {
    return questionPicturePath(sdbPath, question) + StagedSuffix;
}

namespace {

// A picture move of a new question order and the old question whose picture it takes (0: the
// picture under the name is removed).
struct PlannedMove {
    PictureMove move;
    int32_t from = 0;
};

std::vector<PlannedMove> planPictureMoves(const std::string& sdbPath, const std::vector<int16_t>& order,
                                          int32_t oldCount) {
    std::vector<PlannedMove> moves;
    const int32_t newCount = static_cast<int32_t>(order.size()) - 1;
    const int32_t last = newCount > oldCount ? newCount : oldCount;
    for (int32_t i = 1; i <= last; ++i) {
        const int32_t from = i <= newCount ? order[static_cast<std::size_t>(i)] : 0;
        if (from == i) continue;
        // A name beyond the old questions that a new question takes belongs to no question yet.
        if (from == 0 && i > oldCount) continue;
        const bool source = from >= 1 && from <= oldCount && files::exists(questionPicturePath(sdbPath, from));
        if (source)
            moves.push_back({{i, true}, from});
        else if (files::exists(questionPicturePath(sdbPath, i)))
            moves.push_back({{i, false}, 0});
    }
    return moves;
}

}  // namespace

std::string pictureMovesProblem(const std::string& sdbPath, const std::vector<int16_t>& order, int32_t oldCount) {
    for (const PlannedMove& m : planPictureMoves(sdbPath, order, oldCount)) {
        if (m.from != 0)
            if (std::string problem = pictureProblem(sdbPath, m.from); !problem.empty()) return problem;
        if (std::string problem = pictureProblem(sdbPath, m.move.question); !problem.empty()) return problem;
    }
    return {};
}

std::vector<PictureMove> stagePictureMoves(const std::string& sdbPath, const std::vector<int16_t>& order,
                                           int32_t oldCount) {
    std::vector<PictureMove> moves;
    for (const PlannedMove& m : planPictureMoves(sdbPath, order, oldCount)) {
        if (m.move.staged) {
            const std::string staged = stagedPicturePath(sdbPath, m.move.question);
            files::copyFile(questionPicturePath(sdbPath, m.from), staged);
            files::ByteFile copy;
            copy.open(staged, files::Share::Shared);
            copy.sync();
            copy.close();
        }
        moves.push_back(m.move);
    }
    return moves;
}

namespace {

// Why the picture moves of `order` may not be made, as the change's refusal; empty when they may.
std::string pictureRefusal(const std::string& sdbPath, const std::vector<int16_t>& order, int32_t oldCount) {
    if (order.empty()) return {};
    try {
        return pictureMovesProblem(sdbPath, order, oldCount);
    } catch (const basic::BasicError& e) {
        return problemWith("The question pictures could not be looked at", e);
    }
}

}  // namespace

std::string beginSurveyChange(const std::string& sdbPath, const std::vector<int16_t>& order, int32_t oldCount) {
    const SurveyChangeFiles f(sdbPath);
    try {
        if (const std::string inTheWay = workFileInTheWay(sdbPath); !inTheWay.empty()) return inTheWay;
        if (files::exists(f.changeList))
            return "An earlier change of this survey is not finished yet; close the survey and open it again.";
        // Asked before anything is written or removed: a change its pictures refuse leaves the
        // folder as it was, even when a kill ends the program at once.
        if (const std::string pictures = pictureRefusal(sdbPath, order, oldCount); !pictures.empty()) return pictures;
        removeWorkFilesBesideTheDefinition(sdbPath);
        removeIfThere(f.surveyWork);
    } catch (const basic::BasicError& e) {
        return problemWith("The work files of an earlier change could not be removed", e);
    }
    return {};
}

void discardSurveyChange(const std::string& sdbPath) { removeWorkFilesPatiently(sdbPath, true); }

std::string surveyMadeByChangeList(const std::string& changeListPath) {
    return parseChangeList(readWhole(changeListPath)).survey;
}

std::string surveyOfChangeList(const std::string& changeListPath) {
    const std::string name = surveyMadeByChangeList(changeListPath);
    // Only a name the programs give a survey definition: a list naming anything else ("Poll.abc",
    // "Poll") was never written by a maker, and is no survey's to finish.
    if (name.empty() || name.find('/') != std::string::npos || !isMadeDefinitionName(name)) return {};
    const std::string survey = changeListPath.substr(0, changeListPath.size() - files::namePart(changeListPath).size()) + name;
    if (siblingPath(survey, ".jnl") != changeListPath) return {};
    return survey;
}

namespace {

// Whether the change list took its name: the list is there and its work file has gone.
bool changeListInPlace(const SurveyChangeFiles& f) {
    return files::identityOf(f.changeList).present && !files::identityOf(f.changeListWork).present;
}

// Writes the change list (the commit point) and applies it. `stage` prepares what the list names;
// `discard` removes the work files when the change is given up before its commit point.
ChangeResult commitChange(const std::string& sdbPath, const std::function<ChangeList()>& stage,
                          const std::function<void()>& releaseSurvey,
                          const std::function<void()>& discard = {}) {
    const SurveyChangeFiles f(sdbPath);
    ChangeResult result;
    ChangeList changes;
    bool renaming = false;
    try {
        if (!files::exists(f.surveyWork))
            throw basic::BasicError(basic::err::FileNotFound, files::errorDescription(basic::err::FileNotFound));
        changes = stage();
        files::ByteFile list;
        if (files::exists(f.changeListWork)) files::kill(f.changeListWork);
        list.open(f.changeListWork, files::Share::Exclusive);
        list.write(1, changeListText(changes));
        list.sync();
        list.close();
        // The commit point: from here on the change is finished, now or at the next open.
        renaming = true;
        files::replaceFile(f.changeListWork, f.changeList);
    } catch (const basic::BasicError& e) {
        // A failure after the rename (the folder sync that makes it last) leaves the list at its
        // name: the commit point is passed, and the next open would apply the list whatever this
        // call says. The change is applied as any committed one (the apply steps sync the folder
        // again); removing its work files instead would leave the list to remove pictures or
        // responses without the definition they belong to.
        if (!(renaming && changeListInPlace(f))) {
            if (discard)
                discard();
            else
                discardSurveyChange(sdbPath);
            result.problem = problemWith("The change could not be committed", e);
            return result;
        }
    }
    try {
        applyChange(f, changes, releaseSurvey);
        result.outcome = ChangeOutcome::Committed;
    } catch (const basic::BasicError& e) {
        result.outcome = ChangeOutcome::Pending;
        result.problem = problemWith("The change could not be completed yet", e,
                                     "; it is completed the next time a program opens the survey " +
                                         files::wholePath(sdbPath) + ".");
    }
    return result;
}

}  // namespace

ChangeResult commitSurveyChange(const std::string& sdbPath, const std::vector<int16_t>& order, int32_t oldCount,
                                const std::function<void()>& releaseSurvey) {
    // A picture under a survey definition's name is never moved or removed: the change is refused.
    // Asked again here, though beginSurveyChange asked before the change was prepared: a file may
    // have come under a picture's name meanwhile.
    if (const std::string pictures = pictureRefusal(sdbPath, order, oldCount); !pictures.empty()) {
        discardSurveyChange(sdbPath);
        ChangeResult refused;
        refused.problem = pictures;
        return refused;
    }
    return commitChange(
        sdbPath,
        [&] {
            ChangeList list;
            if (!order.empty()) list.moves = stagePictureMoves(sdbPath, order, oldCount);
            return list;
        },
        releaseSurvey);
}

SurveyHold holdSurveyToReplace(const std::string& sdbPath, files::RecordFile& replaced) {
    SurveyHold hold;
    const SettleResult r = settleInterruptedChange(sdbPath);
    if (r.outcome == SettleOutcome::Failed) throw files::fileError(r.errorNumber, r.errorFile);
    if (r.outcome == SettleOutcome::Busy) {
        // No survey there, and its work definition held: another program is making it.
        if (!files::exists(sdbPath) && files::isHeldOpen(SurveyChangeFiles(sdbPath).surveyWork)) {
            hold.beingMade = true;
            return hold;
        }
        throw files::fileError(basic::err::PathFileAccess);
    }
    if (!files::exists(sdbPath)) return hold;
    // Opened only if it is still there: a survey removed since the look above is not there, and
    // no empty definition is made in its place (it would be asked about, or left behind).
    try {
        replaced.openExisting(files::resolveCase(sdbPath), SurveyRecordLength, files::Share::Exclusive);
    } catch (const basic::BasicError& e) {
        if (e.number() == basic::err::FileNotFound) return hold;
        throw;
    }
    // Held exclusively, the file cannot be renamed over or removed: this is what will be replaced.
    hold.survey = files::identityOf(replaced.path());
    return hold;
}

std::string beginNewSurvey(const std::string& sdbPath, files::ByteFile& work) {
    const SurveyChangeFiles f(sdbPath);
    // A work name taken by what is not a work file of a survey of this name is never opened,
    // emptied or removed here. A work definition that a program holds is that maker's, whatever
    // its name.
    try {
        if (files::exists(f.surveyWork) && files::isHeldOpen(files::resolveCase(f.surveyWork))) return SurveyBeingMade;
        if (const std::string inTheWay = workFileInTheWay(sdbPath); !inTheWay.empty()) return inTheWay;
    } catch (const basic::BasicError& e) {
        return problemWith("The work files of an earlier change could not be looked at", e);
    }
    // The exclusive open is the claim on the name: it fails while another maker holds it. A
    // handle whose name was removed between the open and its hold (a leftover removed by another
    // program) holds nothing: the name is opened again.
    for (int attempt = 0;; ++attempt) {
        try {
            work.open(f.surveyWork, files::Share::Exclusive);
        } catch (const basic::BasicError& e) {
            if (e.number() == basic::err::PathFileAccess) return SurveyBeingMade;
            if (e.number() != basic::err::PermissionDenied || !files::exists(f.surveyWork)) throw;
            // A work definition this program may not write (another user's): while another
            // program has it, that program is making the survey; nobody's, it is what a run that
            // ended left, and it is removed (the folder allows that) before the name is opened again.
            files::ByteFile look;
            const SettleHold found = holdWithoutWriteAccess(files::resolveCase(f.surveyWork), look);
            if (found == SettleHold::Held) return SurveyBeingMade;
            try {
                // Committed meanwhile: that survey is not in place yet, and the next open finishes it.
                if (files::exists(f.changeList)) return SurveyBeingMade;
                look.close();
                if (found != SettleHold::Gone) removeIfThere(f.surveyWork);
            } catch (const basic::BasicError& removing) {
                if (removing.number() == basic::err::PathFileAccess) return SurveyBeingMade;   // claimed meanwhile
                if (removing.number() != basic::err::FileNotFound)   // not removed by another program meanwhile
                    return problemWith("The work files of an earlier change could not be removed", removing);
            }
            if (attempt == 3) return SurveyBeingMade;
            continue;
        }
        if (work.isFileAtItsName()) break;
        work.close();
        if (attempt == 3) return SurveyBeingMade;
    }
    try {
        // A change list now is another maker's, committed after this program settled the name: its
        // survey is not in place yet, and the next open of the name finishes it.
        if (files::exists(f.changeList)) {
            work.close();
            return SurveyBeingMade;
        }
        removeWorkFilesBesideTheDefinition(sdbPath);
    } catch (const basic::BasicError& e) {
        work.close();
        return problemWith("The work files of an earlier change could not be removed", e);
    }
    try {
        if (work.length() > 0) work.truncate(0);   // a killed run's definition under the work name
    } catch (const basic::BasicError&) {
        work.close();
        throw;
    }
    return {};
}

void discardNewSurvey(const std::string& sdbPath, files::ByteFile& work) {
    if (!work.isOpen()) return;
    bool ours = false;
    try {
        ours = work.isFileAtItsName();
    } catch (const basic::BasicError&) {
    }
    if (!ours) {
        work.close();
        return;
    }
    // While the work definition is held, the other work files are this program's.
    removeWorkFilesPatiently(sdbPath, false);
    const std::string path = work.path();
    work.close();
    try {
        files::kill(path, files::Spelling::Exact);
    } catch (const basic::BasicError&) {
        // Another maker took the name once it was free, or the next open removes it.
    }
}

void writeNewSurveyTextStore(const std::string& sdbPath, const std::string& banner) {
    const std::string work = SurveyChangeFiles(sdbPath).textsWork;
    removeIfThere(work);
    files::ByteFile f;
    f.open(work, files::Share::Shared);
    f.write(1, banner);
    f.sync();
    f.close();
}

ChangeResult commitNewSurvey(const std::string& sdbPath, files::ByteFile& work,
                             const std::function<void()>& releaseSurvey, const files::FileIdentity& replacing) {
    const SurveyChangeFiles f(sdbPath);
    const auto identityOf = [](const std::string& path) {
        try {
            return files::identityOf(path);
        } catch (const basic::BasicError&) {
            return files::FileIdentity{};   // a name that cannot be examined counts as changed
        }
    };
    ChangeResult refused;
    // The work definition as written here, complete on disk; held since beginNewSurvey, it is
    // still the file under the work name.
    files::FileIdentity written;
    try {
        work.sync();
        if (work.isFileAtItsName()) written = identityOf(work.path());
    } catch (const basic::BasicError& e) {
        discardNewSurvey(sdbPath, work);
        refused.problem = problemWith("The change could not be committed", e);
        return refused;
    }
    if (!written.present) {
        work.close();
        refused.problem = SurveyBeingMade;
        return refused;
    }
    // Last look before the commit point: the survey there is still the one held (or there is still
    // none).
    if (!(identityOf(f.survey) == replacing)) {
        discardNewSurvey(sdbPath, work);
        refused.problem = "Another program made a survey of this name meanwhile; it is left as it is.";
        return refused;
    }
    ChangeResult result = commitChange(
        sdbPath,
        [&] {
            ChangeList list;
            list.removeResponses = true;
            // A name that would break its line is left out: the survey is then found by its name only.
            const std::string name = files::namePart(sdbPath);
            if (name.find_first_of("\r\n") == std::string::npos) list.survey = name;
            return list;
        },
        [&] {
            if (releaseSurvey) releaseSurvey();
            work.close();
        },
        [&] { discardNewSurvey(sdbPath, work); });
    work.close();
    if (result.outcome == ChangeOutcome::NotCommitted) return result;
    // What has the name now. A step left to the next open may have been finished meanwhile by
    // another program's open; one that is still to come leaves the old survey there until then.
    const files::FileIdentity now = identityOf(f.survey);
    const bool ours = now.present && now.device == written.device && now.inode == written.inode;
    if (result.outcome == ChangeOutcome::Pending && surveyChangePending(sdbPath)) return result;
    if (ours) {
        result.outcome = ChangeOutcome::Committed;
        result.problem.clear();
    } else {
        result.outcome = ChangeOutcome::Superseded;
        result.problem = "Another program made a survey of this name at the same time; the survey there is "
                         "not the one written here.";
    }
    return result;
}

bool surveyChangePending(const std::string& sdbPath) {
    const SurveyChangeFiles f(sdbPath);
    if (!files::exists(f.changeList)) return false;
    // Only a list of this survey's own change waits for its apply; anything else under that name
    // is left as it is, and the survey is used as it is. A list that cannot be looked at now
    // counts as pending, as any list there did before it was read.
    if (!ownFileNamedLikeTheSurvey(sdbPath).empty()) return false;
    try {
        return surveySharingTheFiles(sdbPath).empty() && lookAtChangeList(f).state == ListState::Own;
    } catch (const basic::BasicError&) {
        return true;
    }
}

SettleResult settleInterruptedChange(const std::string& sdbPath) {
    const SurveyChangeFiles f(sdbPath);
    SettleResult result;
    try {
        // A name that is also one of its own files' is no survey, and a survey whose files share
        // their names with another survey's cannot tell its work from the other's: nothing is
        // touched (their opens and changes say why).
        if (!ownFileNamedLikeTheSurvey(sdbPath).empty()) return result;
        const bool committed = files::exists(f.changeList);
        const bool textStoreLeft = files::exists(f.textStoreWork);
        if (!committed && !files::exists(f.surveyWork) && !files::exists(f.responsesWork) &&
            !files::exists(f.textsWork) && !files::exists(f.changeListWork) && !textStoreLeft)
            return result;
        if (!surveySharingTheFiles(sdbPath).empty()) return result;
        // A file under the change list's name that is not a list of this survey's change (another
        // survey's, or no change list at all) is never applied; the work files beside it are that
        // change's, or nobody knows whose, and are left too.
        if (committed && lookAtChangeList(f).state != ListState::Own) return result;
        // Only while nobody holds the survey: a holder may be the program whose change it is.
        // Where this program may not write the survey (another user's), it holds it shared, and
        // only when no other program has it open (holdForSettling).
        files::RecordFile hold;
        files::ByteFile sharedHold;
        if (files::exists(f.survey)) {
            const std::string survey = files::resolveCase(f.survey);
            const SettleHold held = holdForSettling(
                survey,
                [&] { hold.openExisting(survey, SurveyRecordLength, files::Share::Exclusive, files::Spelling::Exact); },
                sharedHold);
            if (held == SettleHold::Held) {
                result.outcome = SettleOutcome::Busy;
                return result;
            }
        }
        // Nor while another program holds the work definition: a survey made under this name is
        // held so from its creation to its commit (and no survey there keeps that program out).
        // That hold is seen whatever this program may do with the file: one that may not write it
        // (another user's) holds it shared, and only when no other program has it open.
        files::ByteFile workHold;
        if (files::exists(f.surveyWork)) {
            const std::string work = files::resolveCase(f.surveyWork);
            // Read-only opens create nothing; an exclusive one needs write access.
            const SettleHold held = holdForSettling(
                work,
                [&] {
                    workHold.open(work, files::Share::Exclusive, files::ByteFile::Mode::ReadOnly,
                                  files::Spelling::Exact);
                },
                workHold);
            if (held == SettleHold::Held) {
                result.outcome = SettleOutcome::Busy;
                return result;
            }
        }
        // Looked at again now that both are held: a maker lets go of its work definition only
        // once its change list has its name, so a change committed since the first look is
        // finished here, never its new definition removed as a leftover.
        const ChangeListLook listNow = lookAtChangeList(f);
        if (listNow.state != ListState::Own && listNow.state != ListState::None) return result;
        const bool committedNow = listNow.state == ListState::Own;
        // A reset's new text store that never took the store's name: no reset is under way while
        // the survey is held here. The reset it belongs to is finished when its count 0 reached the
        // header, else it is only a leftover. A program that may not write the survey leaves both
        // to one that may: finishing a reset writes the survey's own files.
        if (textStoreLeft && !sharedHold.isOpen() && !(hold.isOpen() && finishCutOffReset(f, hold)))
            removeLeftover(f.textStoreWork);
        if (committedNow) {
            applyChange(f, listNow.list, [&] {
                hold.close();
                sharedHold.close();
                workHold.close();
            });
            result.outcome = SettleOutcome::Finished;
        } else {
            removeWorkFilesBesideTheDefinition(sdbPath);
            workHold.close();
            try {
                removeLeftover(f.surveyWork);
            } catch (const basic::BasicError& e) {
                // A maker took the name the moment it was free: the definition there is its own.
                if (e.number() != basic::err::PathFileAccess) throw;
            }
            result.outcome = SettleOutcome::RolledBack;
        }
    } catch (const basic::BasicError& e) {
        result.outcome = SettleOutcome::Failed;
        result.errorNumber = e.number();
        result.errorFile = e.fileName();
        result.problem = "An interrupted change of the survey could not be settled (" + describe(e) + ").";
    }
    return result;
}

void openSurveyDefinition(files::RecordFile& sdb, const std::string& sdbPath) {
    auto settle = [&] {
        const SettleResult r = settleInterruptedChange(sdbPath);
        if (r.outcome == SettleOutcome::Failed) throw files::fileError(r.errorNumber, r.errorFile);
    };
    settle();
    sdb.open(sdbPath, SurveyRecordLength, files::Share::Shared);
    // A change committed between the settling and the open: the open may hold the old definition
    // beside the new responses. Settle it and open again.
    if (!surveyChangePending(sdbPath)) return;
    sdb.close();
    settle();
    if (surveyChangePending(sdbPath)) throw files::fileError(basic::err::PathFileAccess);
    sdb.open(sdbPath, SurveyRecordLength, files::Share::Shared);
}

std::string responseFileMismatch(const std::string& rdbPath, long long size, int questionCount) {
    const long long length = responseRecordLength(questionCount < 0 ? 0 : questionCount);
    if (size % length == 0) return {};
    return "The response file " + rdbPath + " does not fit this survey:\r\n" + std::to_string(size) +
           " bytes are not whole responses of " + std::to_string(length) + " bytes (" +
           std::to_string(questionCount) + " questions).\r\nNo responses can be read or stored until it is repaired.";
}

}  // namespace core
