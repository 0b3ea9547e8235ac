#pragma once
// Which names are surveys. A survey's files are named by writing over the four characters from the
// first "." of its definition's name (".rdb", ".tdb", the work files of a change, ".005" for the
// picture of question 5), so a name can be one of its own files, a file of another survey beside
// it, or share every file with another survey. This is the one rule every open, list, change,
// store and writer asks.
#include <optional>
#include <string>

#include "core/formats/survey_definition.h"

namespace core {

// The header of the file at `path` when the programs' own open reads it as a survey definition: a
// plain file whose record 1 has this format's file mark and version and whose length holds the
// records of its questions (checkSurveyHeader). Nothing for anything else: no file there, a folder,
// a pipe, a link to nothing, an empty or text file, a picture. Reads at most record 1; never throws.
std::optional<SurveyHeader> surveyDefinitionHeader(const std::string& path);
inline bool readsAsSurveyDefinition(const std::string& path) { return surveyDefinitionHeader(path).has_value(); }

// The path of a file made from the survey at `sdbPath` with `extension` that no list may show as a
// survey (a file only these programs read, or a name a Save dialog proposes): the survey-path
// rule's name (siblingPath) where that is no survey definition's name, else the survey's whole name
// with its extension changed ("Sales.2024.sdb" gives "Sales.2024.TPP", not "Sales.TPP4.sdb"); where
// that too would be listed as a survey ("Poll.sdb.sdb"), its first "." becomes "_" ("Poll_sdb.TPP").
std::string pathBesideTheSurvey(const std::string& sdbPath, const std::string& extension);

// The files every survey keeps beside its definition under names made from it, and what each is.
struct SurveyFileKind {
    const char* extension;
    const char* what;
};
inline constexpr SurveyFileKind SurveyFileKinds[] = {
    {".rdb", "response file"},          {".tdb", "text store"},
    {".tmp", "new definition"},         {".rmp", "new responses"},
    {".tnw", "new text store"},         {".jnl", "change list"},
    {".jnw", "change list being written"}, {".tdw", "text store being reset"},
};

// Why the name at `sdbPath` can never be a survey of its own, looking at the name alone, empty when
// it can: it is also the name of one of its own files ("Poll.jnl.sdb" is its own change list), or
// two of its own files take one name ("Poll.sd": its text store and the text store a reset writes
// are both "Poll.td"). Such a name is never settled, changed or written as a survey.
std::string ownFileNamedLikeTheSurvey(const std::string& sdbPath);

// Another survey in the folder whose files take the very names of this one's, in any case
// ("Poll.v1.sdb" and "Poll.v2.sdb" both have the response file "Poll.rdbsdb"), empty when there is
// none. A name there that is one of this survey's own files ("Poll.rdb.sdb" beside "Poll.sdb.sdb"),
// or that is itself no survey, does not count. Throws BasicError when the folder cannot be read.
std::string surveySharingTheFiles(const std::string& sdbPath);

// Why the file at `sdbPath` cannot be opened as a survey, empty when it can: its name is one of its
// own files' or its own files fall on each other (ownFileNamedLikeTheSurvey), it is a file of
// another survey beside it ("Poll.rdb.sdb" is the response file of "Poll.sdb.sdb"), or another
// survey shares its files (surveySharingTheFiles). The message says what the file is and whose,
// advises a rename only where that takes nothing from another survey and only to a name not taken
// in the folder, and names the file on a line of its own. Reads the folder once.
std::string surveyNameProblem(const std::string& sdbPath);

// Why a program may not write, move, copy over, remove or read `path`, a file it names from the
// survey at `sdbPath` (`what` says which: "picture of question 5", "table of duplicate postings"),
// empty when it may: the name is the survey's own definition's or one of the survey's own files',
// or the file there holds a survey definition (surveyDefinitionHeader), whatever its name. A name
// that only looks like a survey's ("Sales.0014.sdb") with a picture there is no survey. The message
// names the file on a line of its own.
std::string fileBesideTheSurveyProblem(const std::string& sdbPath, const std::string& path, const std::string& what);

// The same, where the survey's own files' names do not count (a file that is written only while
// the program holds the survey open, so that no change of it is under way).
std::string definitionNameProblem(const std::string& sdbPath, const std::string& path, const std::string& what);

// The same for the picture of question `question`: a picture under such a name is never written,
// moved, copied over, removed or shown as a picture.
std::string pictureProblem(const std::string& sdbPath, int question);

}  // namespace core
