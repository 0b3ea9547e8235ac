#include "core/survey_names.h"

#include <cctype>
#include <optional>
#include <unordered_set>
#include <vector>

#include "core/formats/survey_definition.h"
#include "platform/basic/basic.h"
#include "platform/files/files.h"

namespace core {

namespace {

std::string fileOf(const std::string& name, const char* extension) {
    return files::namePart(siblingPath(name, extension));
}

// Two names belong together, as one survey's files or as two surveys that share theirs, when the
// change list made from each is the same name: every other file is made alike.
std::string groupKey(const std::string& name) { return fileOf(name, ".jnl"); }

// The kind of its own file that `name` is (its response file, its change list, ...), or nothing.
std::optional<SurveyFileKind> ownKind(const std::string& name) {
    for (const SurveyFileKind& k : SurveyFileKinds)
        if (basic::equalsNoCase(fileOf(name, k.extension), name)) return k;
    return std::nullopt;
}

// Two of the survey's own files that take one name ("Poll.sd": its text store and the text store a
// reset writes are both "Poll.td"): what the two are and the name, or nothing.
std::string ownFilesFallingTogether(const std::string& name) {
    constexpr std::size_t count = sizeof(SurveyFileKinds) / sizeof(SurveyFileKinds[0]);
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j) {
            const std::string one = fileOf(name, SurveyFileKinds[i].extension);
            if (basic::equalsNoCase(one, fileOf(name, SurveyFileKinds[j].extension)))
                return std::string("its ") + SurveyFileKinds[i].what + " and its " + SurveyFileKinds[j].what +
                       " would both be " + one;
        }
    return {};
}

// The question whose picture `name` would be: three digits after its first "." (as "Poll.005.sdb").
std::optional<int> pictureQuestion(const std::string& name) {
    const auto dot = name.find('.');
    if (dot == std::string::npos || name.size() < dot + 4) return std::nullopt;
    for (std::size_t i = dot + 1; i <= dot + 3; ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
    return std::stoi(name.substr(dot + 1, 3));
}

// A name whose own files never fall on it or on each other.
bool canBeASurvey(const std::string& name) { return !ownKind(name) && ownFilesFallingTogether(name).empty(); }

// A survey definition beside a survey whose files take the very names of its own.
struct Neighbour {
    std::string name;   // as spelt in the folder
    SurveyHeader header;
};

// The survey definitions in the folder that belong with `name` (same files), itself left out. Only
// a file that holds a survey definition counts, whatever its name ends in: an empty file, a folder,
// a picture or a text file under such a name is no survey and never written for one. A copy under
// a name no list shows as a survey ("Poll.bak" beside "Poll.sdb") does not count against the survey
// the lists show: that copy is refused at its own open, and nothing else can store into it.
struct Neighbours {
    std::vector<Neighbour> surveys;
    // A survey among them (or `name` itself) under a name the programs make: the names of the
    // form "Poll.005.sdb" beside it are its question pictures, as earlier builds wrote them.
    bool madeSurvey = false;
};

Neighbours neighboursOf(const std::string& folder, const std::string& name, const std::vector<std::string>& folderNames) {
    Neighbours n;
    const std::string key = groupKey(name);
    const bool listedName = files::isDefinitionName(name);
    for (const std::string& other : folderNames) {
        if (basic::equalsNoCase(other, name) || !basic::equalsNoCase(groupKey(other), key)) continue;
        if (listedName && !files::isDefinitionName(other)) continue;
        const auto header = surveyDefinitionHeader(files::joinPath(folder, other));
        if (!header) continue;
        n.surveys.push_back({other, *header});
        if (isMadeDefinitionName(other) && canBeASurvey(other)) n.madeSurvey = true;
    }
    if (isMadeDefinitionName(name) && canBeASurvey(name)) n.madeSurvey = true;
    return n;
}

// Whether the neighbour `other` is a survey of its own rather than one of the group's files.
bool isSurveyAmong(const std::string& other, const Neighbours& n) {
    return canBeASurvey(other) && !(pictureQuestion(other) && n.madeSurvey && !isMadeDefinitionName(other));
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> every;
    files::listFiles(folder, "*", every);
    return every;
}

// A name to rename a survey to that nothing in the folder takes, nor any of its files: the part
// before the first "." with ".sdb" ("Poll.sdb"), else with a number ("Poll2.sdb").
std::string freeName(const std::string& name, const std::vector<std::string>& folderNames) {
    const std::string stem = name.substr(0, name.find('.'));
    if (stem.empty()) return {};
    // What the folder's names take, the file to rename left out: each name and its change list's.
    std::unordered_set<std::string> taken;
    for (const std::string& there : folderNames) {
        if (basic::equalsNoCase(there, name)) continue;
        taken.insert(basic::upperCase(there));
        taken.insert(basic::upperCase(groupKey(there)));
    }
    for (int n = 1; n < 100; ++n) {
        const std::string candidate = stem + (n == 1 ? "" : std::to_string(n)) + ".sdb";
        if (!taken.contains(basic::upperCase(candidate)) && !taken.contains(basic::upperCase(groupKey(candidate))))
            return candidate;
    }
    return {};
}

// The files named from the survey `name` that hold what is its own (answers, texts, pictures and
// the files the programs keep for it), each with the name it takes when the survey is renamed to
// `to`: only those there, the survey itself first.
std::vector<std::pair<std::string, std::string>> filesGoingWith(const std::string& folder, const std::string& name,
                                                                const std::string& to,
                                                                const std::vector<std::string>& folderNames) {
    std::vector<std::pair<std::string, std::string>> going{{name, to}};
    const auto there = [&](const std::string& file) -> std::string {
        if (basic::equalsNoCase(file, name)) return {};
        for (const std::string& f : folderNames)
            if (basic::equalsNoCase(f, file)) return f;
        return {};
    };
    const auto add = [&](const std::string& from, const std::string& renamed) {
        const std::string found = there(from);
        if (found.empty()) return;
        for (const auto& g : going)
            if (basic::equalsNoCase(g.first, found)) return;
        going.emplace_back(found, renamed);
    };
    for (const char* extension : {".rdb", ".tdb", ".BMP"}) add(fileOf(name, extension), fileOf(to, extension));
    for (const char* extension : {".idf", ".TPP"})
        add(files::namePart(pathBesideTheSurvey(name, extension)), files::namePart(pathBesideTheSurvey(to, extension)));
    if (const auto header = surveyDefinitionHeader(files::joinPath(folder, name)))
        for (int q = 1; q <= header->questionCount; ++q)
            add(files::namePart(questionPicturePath(name, q)), files::namePart(questionPicturePath(to, q)));
    return going;
}

// How to use a survey under a name that cannot be one: rename it, and every file of its own with it
// (its response file and text store keep its respondents), to names nothing in the folder takes.
std::string renameAdvice(const std::string& folder, const std::string& name, const std::vector<std::string>& folderNames) {
    std::string advice =
        "To use it, rename it so that \".sdb\" follows the first \".\" of its name, to a name not taken in this folder";
    const std::string free = freeName(name, folderNames);
    if (free.empty()) return advice + ", and rename its response file and text store with it.";
    advice += " (as \"" + free + "\")";
    const auto going = filesGoingWith(folder, name, free, folderNames);
    if (going.size() == 1) return advice + ".";
    advice += ", and rename the files that hold its answers and pictures with it, each to the name shown, so that "
              "its respondents stay with it:";
    for (const auto& [from, to] : going) advice += "\r\n\"" + from + "\" to \"" + to + "\"";
    return advice;
}

std::string respondents(int32_t count) {
    return count == 1 ? "1 respondent" : std::to_string(count) + " respondents";
}

// What lies under a name that holds no survey definition.
std::string whatIsThere(const std::string& path) {
    try {
        files::checkPlainFile(path);
        if (!files::exists(path)) return "no file is there";
        long long length = 0;
        files::readFileStart(path, 0, length);
        return length == 0 ? "it is an empty file" : "it is a file that holds no survey definition";
    } catch (const basic::BasicError&) {
        return "it is no plain file";
    }
}

// Which of two surveys sharing their files the answers in them are, and what to move where, so that
// every respondent stays with its survey.
std::string twinAdvice(const std::string& path, const std::optional<SurveyHeader>& self, const Neighbour& other) {
    const std::string name = files::namePart(path);
    const int32_t theirs = other.header.respondentCount;
    const std::string answers = fileOf(name, ".rdb") + " and " + fileOf(name, ".tdb");
    if (!self)
        return "This name holds no survey definition (" + whatIsThere(path) + "); the answers in " + answers +
               " are those of " + other.name + " (" + respondents(theirs) + "). Use another name for a survey here, "
               "one whose files no survey in this folder takes.";
    const int32_t own = self->respondentCount;
    if (theirs > 0 && own == 0)
        return "The answers in " + answers + " are those of " + other.name + ", which counts " + respondents(theirs) +
               "; this survey counts none. Move this survey, " + name + ", to another folder: it opens there without "
               "answers, as it has none, and " + other.name + " keeps its answers here.";
    if (own > 0 && theirs == 0)
        return "The answers in " + answers + " are this survey's, which counts " + respondents(own) + "; " +
               other.name + " counts none. Move " + other.name + " to another folder: it opens there without answers, "
               "as it has none, and this survey keeps its answers here.";
    if (own == 0 && theirs == 0)
        return "Neither survey counts a respondent: move either of them to another folder, and each opens.";
    return "Whose answers " + answers + " hold cannot be told: this survey counts " + respondents(own) + " and " +
           other.name + " counts " + respondents(theirs) + ". Move neither until you know: a survey moved to another "
           "folder without those files opens there without answers.";
}

std::string spelledOnDisk(const std::string& path) {
    try {
        const std::string found = files::resolveCase(path);
        return found.empty() ? path : found;
    } catch (const basic::BasicError&) {
        return path;
    }
}

// What the file `name` is of the survey `owner` beside it, and what to do with it.
std::string ownedFileMessage(const std::string& name, const std::string& owner) {
    if (const auto kind = ownKind(name)) {
        const std::string what = kind->what;
        if (what == "response file" || what == "text store")
            return "This file is the " + what + " of the survey " + owner + " beside it, not a survey of its own. "
                   "Leave it where it is: under another name it would no longer be that survey's. Nothing was changed.";
        if (what == "change list")
            return "This file is the change list of the survey " + owner + " beside it, not a survey of its own. "
                   "Leave it where it is: that survey's next open finishes its change with it. Nothing was changed.";
        return "This file has the name of the " + what + " of the survey " + owner + " beside it, a work file of "
               "that survey's changes, so it cannot be used as a survey here. Nothing was changed. If it is a survey "
               "of its own, move it to another folder to use it.";
    }
    return "This file has the name of the picture of question " + std::to_string(pictureQuestion(name).value_or(0)) +
           " of the survey " + owner + " beside it, so it cannot be used as a survey here. Nothing was changed. If "
           "it is a survey of its own, move it to another folder to use it.";
}

}  // namespace

std::optional<SurveyHeader> surveyDefinitionHeader(const std::string& path) {
    try {
        long long length = 0;
        const std::string record = files::readFileStart(path, SurveyRecordLength, length);
        if (length < SurveyRecordLength) return std::nullopt;
        SurveyHeader header = SurveyHeader::decode(record);
        if (!checkSurveyHeader(header, length).empty()) return std::nullopt;
        return header;
    } catch (const basic::BasicError&) {
        return std::nullopt;
    }
}

std::string pathBesideTheSurvey(const std::string& sdbPath, const std::string& extension) {
    const std::string ruled = siblingPath(sdbPath, extension);
    if (!files::isDefinitionName(files::namePart(ruled))) return ruled;
    const std::string whole = files::namePart(sdbPath);
    std::string name = whole;
    const auto lastDot = name.rfind('.');
    name = (lastDot == std::string::npos ? name : name.substr(0, lastDot)) + extension;
    for (auto dot = name.find('.'); files::isDefinitionName(name) && dot != std::string::npos; dot = name.find('.'))
        name[dot] = '_';
    return sdbPath.substr(0, sdbPath.size() - whole.size()) + name;
}

std::string ownFileNamedLikeTheSurvey(const std::string& sdbPath) {
    const std::string name = files::namePart(sdbPath);
    if (const auto kind = ownKind(name)) return std::string("its name is also the name of its own ") + kind->what;
    return ownFilesFallingTogether(name);
}

std::string surveySharingTheFiles(const std::string& sdbPath) {
    const std::string name = files::namePart(sdbPath);
    const std::string folder = files::folderPart(sdbPath);
    const Neighbours n = neighboursOf(folder, name, files::listFiles(folder, "*"));
    for (const Neighbour& other : n.surveys)
        if (isSurveyAmong(other.name, n)) return files::joinPath(folder, other.name);
    return {};
}

std::string surveyNameProblem(const std::string& sdbPath) {
    const std::string name = files::namePart(sdbPath);
    const std::string folder = files::folderPart(sdbPath);
    const std::string file = "\r\n" + spelledOnDisk(sdbPath);
    std::vector<std::string> folderNames;
    bool listed = true;
    try {
        folderNames = namesIn(folder);
    } catch (const basic::BasicError&) {
        // The folder cannot be read: what lies beside the survey cannot be seen, and the open says
        // what is wrong with the folder.
        listed = false;
    }
    const std::vector<std::string> none;
    const Neighbours n = neighboursOf(folder, name, listed ? folderNames : none);
    const bool ownFile = ownKind(name).has_value();
    // A file of another survey beside it: say whose, and that it stays where it is.
    if (ownFile || (pictureQuestion(name) && !isMadeDefinitionName(name))) {
        for (const Neighbour& other : n.surveys)
            if (isSurveyAmong(other.name, n) && (ownFile || isMadeDefinitionName(other.name)))
                return ownedFileMessage(name, files::joinPath(folder, other.name)) + file;
    }
    if (const std::string own = ownFileNamedLikeTheSurvey(sdbPath); !own.empty())
        return "This file cannot be used as a survey: " + own + ", so the survey's files cannot be told apart. "
               "Nothing was changed. " + renameAdvice(folder, name, folderNames) + file;
    const auto self = surveyDefinitionHeader(sdbPath);
    for (const Neighbour& other : n.surveys)
        if (isSurveyAmong(other.name, n))
            return std::string(self ? "This survey" : "This name") + " cannot be used here: the survey " +
                   files::joinPath(folder, other.name) + " (" + respondents(other.header.respondentCount) +
                   ") in the same folder has files of the very same names (" + fileOf(name, ".rdb") + ", " +
                   fileOf(name, ".tdb") + ", ...), so the responses of the one would be stored over the other's. "
                   "Nothing was changed. " + twinAdvice(sdbPath, self, other) + file;
    return {};
}

namespace {

// What `path`, named from the survey at `sdbPath`, would fall on; empty when nothing.
std::string whatTheNameFallsOn(const std::string& sdbPath, const std::string& path, bool ownFilesToo) {
    const std::string name = files::namePart(path);
    if (basic::equalsNoCase(name, files::namePart(sdbPath))) return "the name of the survey definition itself";
    if (ownFilesToo)
        for (const SurveyFileKind& k : SurveyFileKinds)
            if (basic::equalsNoCase(name, fileOf(files::namePart(sdbPath), k.extension)))
                return std::string("the name of the survey's ") + k.what;
    // Whatever the name: a survey named without ".sdb", or one copied in under that name.
    if (readsAsSurveyDefinition(path)) return "a file that holds a survey definition, which every program opens as a survey";
    return {};
}

std::string fallingOnMessage(const std::string& path, const std::string& what, const std::string& reason) {
    if (reason.empty()) return {};
    return "The " + what + " of this survey would be " + files::namePart(path) + ", " + reason +
           "; no program writes, moves or removes a file of that name for it. Nothing was changed.\r\n" + path;
}

}  // namespace

std::string fileBesideTheSurveyProblem(const std::string& sdbPath, const std::string& path, const std::string& what) {
    return fallingOnMessage(path, what, whatTheNameFallsOn(sdbPath, path, true));
}

std::string definitionNameProblem(const std::string& sdbPath, const std::string& path, const std::string& what) {
    return fallingOnMessage(path, what, whatTheNameFallsOn(sdbPath, path, false));
}

std::string pictureProblem(const std::string& sdbPath, int question) {
    return fileBesideTheSurveyProblem(sdbPath, questionPicturePath(sdbPath, question),
                                      "picture of question " + std::to_string(question));
}

}  // namespace core
