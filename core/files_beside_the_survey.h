#pragma once
// The files a program writes beside a survey for itself (the posting work file and the table of
// duplicate postings, the HTML settings) under the names core::pathBesideTheSurvey gives: when
// such a file may be written, and how a file an earlier build wrote under the survey-path rule's
// name (core::siblingPath: "Customer.TPPisfaction.sdb", a name every list shows as a survey) is
// taken over under the new one ("Customer.Satisfaction.TPP").
#include <cstddef>
#include <string>

namespace core {

// What an earlier build's file of a kind holds, told from its first bytes (`start`, at most
// `looked` of them) and its whole `length`. Each kind is a fixed test of the file's layout.
struct EarlierFileKind {
    std::size_t looked;
    bool (*holds)(const std::string& start, long long length);
};

// The file the survey-path rule names from the survey at `sdbPath` with `extension`, where it
// differs from the name pathBesideTheSurvey gives and is an earlier build's file of `kind`: a plain
// file that holds what `kind` says, reads as no survey definition and is neither the survey's
// definition nor one of its own files. Empty for anything else: such a file is never read, written
// or removed. Never throws.
std::string earlierFileBeside(const std::string& sdbPath, const std::string& extension, const EarlierFileKind& kind);

// Takes over an earlier build's file (earlierFileBeside) under the new name, where nothing is
// there yet, by a rename that never replaces: a kill leaves it under one name or the other. The
// path to read: the new name, or the earlier file where it stays (the folder refused the rename).
// Never throws.
std::string takeOverEarlierFile(const std::string& sdbPath, const std::string& extension, const EarlierFileKind& kind);

}  // namespace core
