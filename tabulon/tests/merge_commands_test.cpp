// Import > Another Orvaliscope Survey and Mail Diskette > Import Mail Disk A:, driven through the
// main window's menus, the file-open dialog and the confirmation dialog MergeData; the merged
// respondents are read back from the bytes on disk.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/formats/byte_order.h"
#include "core/question_reader.h"
#include "core/respondent_store.h"
#include "core/survey_change.h"
#include "platform/basic/basic.h"
#include "tabulon/respondent-data/merge_data.h"
#include "tabulon_test_support.h"

namespace tabulon_testing {
namespace {

using forms::MsgResult;

// Box title shared by the refusals. A source whose response file is missing is the exception and
// gets "Open File Warning".
const std::string CannotMerge = "Cannot Merge Survey Files";

// The three files of one survey as raw bytes. Comparing two of these shows that a refused or
// declined merge left the open survey untouched down to the last byte.
struct SurveyBytes {
    std::string sdb, rdb, tdb;
    bool operator==(const SurveyBytes&) const = default;
};

SurveyBytes bytesOf(const std::string& sdbPath) {
    return {readBytes(sdbPath), readBytes(core::siblingPath(sdbPath, ".rdb")),
            readBytes(core::siblingPath(sdbPath, ".tdb"))};
}

// Overwrites a 16-bit or 32-bit field of record `record` (1-based) of a survey definition.
void patchInt16(const std::string& sdbPath, int record, std::size_t offset, int16_t value) {
    std::string bytes = readBytes(sdbPath);
    // Record 1 is the header, so question q is record q + 1. For record 3 and offset 34 the field
    // starts at 2 * 2048 + 34 = byte 4130, in question 2.
    core::bytes::put<int16_t>(bytes, static_cast<std::size_t>(record - 1) * 2048 + offset, value);
    survey_testing::writeFileBytes(sdbPath, bytes);
}
// The 32-bit form serves the respondent count, at offset 8 of record 1.
void patchInt32(const std::string& sdbPath, int record, std::size_t offset, int32_t value) {
    std::string bytes = readBytes(sdbPath);
    core::bytes::put<int32_t>(bytes, static_cast<std::size_t>(record - 1) * 2048 + offset, value);
    survey_testing::writeFileBytes(sdbPath, bytes);
}

// A survey of all question types with one respondent for each seed, in the order given. The seed
// decides answers, texts and stamp, so a merged respondent can be traced back to its source. An
// empty list gives a survey without respondents.
SurveyBuilder allTypesWith(const std::vector<int>& seeds) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    for (int seed : seeds) {
        FixtureRespondent r = SurveyBuilder::allTypesRespondent(seed);
        // Seed 3 gives "03-03-2024 09:00:03 ". Only the last digit of the seed is used, so seeds
        // ten apart, such as 2 and 12, share a stamp and cannot be told apart by it.
        r.stamp = "03-0" + std::to_string(seed % 10) + "-2024 09:00:0" + std::to_string(seed % 10) + " ";
        b.addRespondent(r);
    }
    return b;
}

// Compares the decoded contents, not the raw records: the positions of the texts change when a
// respondent is copied into another text store.
void expectSameRespondent(const FixtureRespondent& stored, const FixtureRespondent& expected) {
    EXPECT_EQ(stored.stamp, expected.stamp);
    EXPECT_EQ(stored.comment, expected.comment);
    EXPECT_EQ(stored.answers, expected.answers);
}

// Copies of the captions, because the dialog is no longer loaded when the test compares them.
struct DialogLabels {
    std::string title, respondents, questions, file;
};

// Gives each test a target survey and source surveys in folders of their own, and drives a merge
// from the menu to the confirmation. Handlers and expected boxes have to be set before the menu is
// chosen, since the whole merge runs inside choose().
class MergeTest : public TabulonTest {
protected:
    // A folder for each survey lets several of them use the base name "Poll". With textStore false
    // no ".tdb" file is written. Returns the path of the ".sdb".
    std::string surveyIn(const std::string& sub, const SurveyBuilder& b, const std::string& base = "Poll",
                         bool textStore = true) {
        return b.write(folder.folder(sub), base, textStore);
    }
    // Import > Another Orvaliscope Survey: the user types `name` in the file-open dialog opened
    // in `dialogFolder`; `answer` runs on MergeData when it is shown.
    void mergeThroughMenu(const std::string& dialogFolder, const std::string& name,
                          std::function<void(tabulon::MergeData&)> answer = {}) {
        session->openFile.chosenFolder = dialogFolder + "/";
        host.onModal<core::formOpenfile>([name](core::formOpenfile& f) {
            f.TextBox.replaceText(name);
            f.DlgButton(0).click();
        });
        // Without an answer no handler is set for MergeData. Tests do this where the merge must
        // end before its confirmation, and check that with mergeDialogShows().
        if (answer) host.onModal<tabulon::MergeData>(answer);
        // A failed ASSERT in a helper only leaves the helper, so the calling test goes on with its
        // own checks.
        ASSERT_TRUE(main().menuImportStudy.choose());
    }
    std::function<void(tabulon::MergeData&)> confirm(DialogLabels* labels = nullptr) {
        return [labels](tabulon::MergeData& d) {
            // The captions are read before the click, because the click ends the dialog. The
            // caller's struct must outlive the returned function, which holds only a pointer to
            // it.
            if (labels)
                *labels = {d.labelSurveyTitle.caption(), d.labelRespondentCount.caption(),
                           d.labelQuestionCount.caption(), d.labelFilename.caption()};
            d.buttonMergeOk.click();
        };
    }
    // Counts over the whole test and is not reset between cases, so a test with several merges
    // compares a running total.
    int mergeDialogShows() const {
        const auto& shows = host.modalShows();
        return static_cast<int>(std::count(shows.begin(), shows.end(), std::string("MergeData")));
    }
};

TEST_F(MergeTest, EveryQuestionTypeIsCopiedWithItsTexts) {
    const std::string target = surveyIn("target", allTypesWith({1}));
    // The source's third respondent chose answers of the check-all question without an Other text.
    SurveyBuilder source = allTypesWith({2, 3});
    // Seed 4 with its check-all answer replaced: two answers are chosen and the Other text is
    // empty. This is the case whose stored form is examined below.
    FixtureRespondent noOther = SurveyBuilder::allTypesRespondent(4);
    noOther.answers[3].chosen = {1, 2};
    noOther.answers[3].otherText.clear();
    noOther.stamp = "04-04-2024 10:10:10 ";
    source.addRespondent(noOther);
    const std::string sourcePath = surveyIn("source", source);
    const auto before = survey_testing::readSurvey(target);

    auto& m = startWith(target);
    DialogLabels labels;
    mergeThroughMenu(folder / "source", "Poll.sdb", confirm(&labels));

    EXPECT_EQ(labels.title, "All question types");
    EXPECT_EQ(labels.respondents, "3 Respondents");
    EXPECT_EQ(labels.questions, "9 Questions");
    EXPECT_EQ(labels.file, "Import: " + sourcePath);

    const auto after = survey_testing::readSurvey(target);
    ASSERT_EQ(after.header.respondentCount, 4);
    expectSameRespondent(after.respondent(1), before.respondent(1));
    const auto src = survey_testing::readSurvey(sourcePath);
    // Merged respondents are appended in source order: source respondent r becomes r + 1 here,
    // since the target held one already.
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        expectSameRespondent(after.respondent(r + 1), src.respondent(r));
    }
    // The copied records point into this survey's text store, not the source's.
    const auto stored = after.response(4);
    // Text references count bytes from 1. If the store held 100 bytes before the merge, any copied
    // text starts at 101 or later; a reference taken over unchanged from the source could fall
    // below that. The same counting explains the - 1 in the next check.
    EXPECT_GT(stored.textRefs[3], static_cast<int32_t>(before.tdb.size()));
    EXPECT_EQ(after.tdb.substr(static_cast<std::size_t>(stored.textRefs[3] - 1), 1), std::string(1, '\xFF'))
        << "an empty Other text is stored as its end mark alone";
    EXPECT_EQ(after.tdb.substr(0, before.tdb.size()), before.tdb) << "earlier texts stay where they were";

    // The open session must follow the files: its header, its last respondent and the main
    // window's label all show the new count without reopening the survey.
    EXPECT_EQ(session->surveyHeader.respondentCount, 4);
    EXPECT_EQ(session->lastRespondent(), 4);
    EXPECT_EQ(m.labelRespondentCount.caption(), "4 Respondents");
    EXPECT_FALSE(session->MergeData.isLoaded());
    EXPECT_FALSE(session->Status.isLoaded());
    EXPECT_TRUE(m.menuImport.visible());
    EXPECT_FALSE(session->sourceFile.isOpen() || session->sourceRdbFile.isOpen() || session->sourceTdbFile.isOpen());
    EXPECT_EQ(session->data.sourceOpen, 0);
}

TEST_F(MergeTest, SourcesThatDoNotMatchAreRefusedAndChangeNothing) {
    // Sources are built by functions, so each one is made only when its turn comes, after the
    // target exists. An empty text means that only the title of the box is checked.
    struct Case {
        const char* name;
        std::function<std::string()> makeSource;   // the source's path
        std::string title, text;
    };
    const std::string target = surveyIn("target", allTypesWith({1}));
    const std::vector<Case> cases = {
        {"other questions", [&] { return surveyIn("small", smallSurvey(2)); }, CannotMerge,
         "Surveys contain different questions."},
        {"a type differs before an answer count",
         [&] {
             const std::string p = surveyIn("types", allTypesWith({5}));
             // Two differences at once, with the answer count in the earlier question. The message
             // must still name the types, so the types of all questions are compared before any
             // answer count.
             patchInt16(p, 3, 34, 3);   // question 2: three answers
             patchInt16(p, 6, 32, 3);   // question 5: a rating scale
             return p;
         },
         CannotMerge, "Incompatible Question Types."},
        {"an answer count differs",
         [&] {
             // The same change as above without the changed type, which brings the comparison as
             // far as the answer counts.
             const std::string p = surveyIn("counts", allTypesWith({5}));
             patchInt16(p, 3, 34, 3);
             return p;
         },
         CannotMerge, "Incompatible Question Intervals."},
        {"numeric fields of another width",
         [&] {
             // Question 7 is record 8. Here the message also names the question.
             const std::string p = surveyIn("widths", allTypesWith({5}));
             patchInt16(p, 8, 40, 8);   // question 7, the multi-field question
             return p;
         },
         CannotMerge, "Incompatible Question Field Lengths (question 7)."},
        {"the open survey itself", [&] { return target; }, CannotMerge,
         "The survey chosen is the open survey itself.\r\nCannot Merge Survey Data!"},
        {"the open survey under another name",
         [&] {
             const std::string link = folder.folder("link") + "/Other.sdb";
             // A hard link is the same file under an unrelated path, so comparing the paths would
             // not find it out.
             std::filesystem::create_hard_link(target, link);
             return link;
         },
         CannotMerge, "The survey chosen is the open survey itself.\r\nCannot Merge Survey Data!"},
        {"fewer response records than counted",
         [&] {
             const std::string p = surveyIn("short", allTypesWith({5, 6}));
             // The header now claims three respondents while the response file holds records for
             // two.
             patchInt32(p, 1, 8, 3);
             return p;
         },
         CannotMerge, ""},
        {"a damaged question record",
         [&] {
             const std::string p = surveyIn("damaged", allTypesWith({5}));
             patchInt16(p, 3, 34, 500);   // question 2: more answers than any question holds
             return p;
         },
         CannotMerge, ""},
        {"a file named as its own change list",
         [&] {
             // Renames the definition to Poll.jnl.sdb and puts a copy beside it as Poll.tmp.sdb.
             // The response file and text store keep the name Poll.
             const std::string p = surveyIn("ownlist", allTypesWith({5}));
             const std::string named = core::siblingPath(p, ".jnl") + ".sdb";
             std::filesystem::rename(p, named);
             std::filesystem::copy_file(named, core::siblingPath(p, ".tmp") + ".sdb");
             return named;
         },
         CannotMerge, "*its own change list"},
        {"a response file missing",
         [&] {
             const std::string p = surveyIn("norecords", allTypesWith({5}));
             std::filesystem::remove(core::siblingPath(p, ".rdb"));
             return p;
         },
         "Open File Warning", ""},
    };
    startWith(target);
    const SurveyBytes before = bytesOf(target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = c.makeSource();
        std::string shownTitle, shownText;
        // Answers every box with OK and keeps the last one shown, which is the one compared below.
        host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<MsgResult> {
            shownTitle = box.title;
            shownText = box.text;
            return MsgResult::OK;
        });
        // The dialog takes the folder and the typed name separately, so the path is cut at its
        // last slash.
        const auto slash = source.rfind('/');
        mergeThroughMenu(source.substr(0, slash), source.substr(slash + 1));
        // Removes the script before the strings it refers to go out of scope at the end of this
        // pass.
        host.setMsgBoxScript({});
        EXPECT_EQ(shownTitle, c.title);
        if (!c.text.empty() && c.text[0] == '*') {
            // "*reason": a reason in a message made of what the folder holds: the message says it,
            // names the source on a line of its own and ends with the merge's own line.
            EXPECT_NE(shownText.find(c.text.substr(1)), std::string::npos) << shownText;
            EXPECT_NE(shownText.find("\r\n" + source + "\r\nCannot Merge Survey Data!"), std::string::npos) << shownText;
        } else if (!c.text.empty()) {
            EXPECT_EQ(shownText, c.text);
        }
        EXPECT_EQ(mergeDialogShows(), 0);
        // One snapshot taken before the loop serves all cases, because none of them may change the
        // target.
        EXPECT_TRUE(bytesOf(target) == before);
        EXPECT_EQ(session->surveyHeader.respondentCount, 1);
        EXPECT_FALSE(session->sourceFile.isOpen() || session->sourceRdbFile.isOpen());
    }
}

// A source that shares any of its three files with the open survey, under whatever name or link,
// is the open survey: it is refused, and only a survey of files of its own is merged.
TEST_F(MergeTest, ASourceSharingAFileWithTheOpenSurveyIsRefused) {
    enum class Link { Copy, Hard, Symbolic };
    const std::string target = surveyIn("target", allTypesWith({1, 2, 3}));
    // The source `base` in the folder `sub`, each of its three files a copy of the open survey's
    // or a link to it.
    auto assemble = [&](const std::string& sub, const std::string& base, Link sdb, Link rdb, Link tdb) {
        // The base name may differ from the target's: "Other" shows that a shared file is
        // recognised under another name too.
        const std::string source = folder.folder(sub) + "/" + base + ".sdb";
        // Each of the three files gets its own kind of link, so a case can share exactly one file
        // with the open survey and show that this alone is enough for a refusal.
        const std::pair<const char*, Link> files[] = {{".sdb", sdb}, {".rdb", rdb}, {".tdb", tdb}};
        for (const auto& [extension, link] : files) {
            const std::string from = core::siblingPath(target, extension), to = core::siblingPath(source, extension);
            if (link == Link::Copy) std::filesystem::copy_file(from, to);
            if (link == Link::Hard) std::filesystem::create_hard_link(from, to);
            if (link == Link::Symbolic) std::filesystem::create_symlink(from, to);
        }
        return source;
    };
    struct Case {
        const char* name;
        std::function<std::string()> makeSource;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"the open survey in its own folder", [&] { return target; }, true},
        {"the response file hard-linked",
         [&] { return assemble("hardrdb", "Poll", Link::Copy, Link::Hard, Link::Copy); }, true},
        {"the text store hard-linked",
         [&] { return assemble("hardtdb", "Poll", Link::Copy, Link::Copy, Link::Hard); }, true},
        {"the definition hard-linked under another name",
         [&] { return assemble("hardsdb", "Other", Link::Hard, Link::Copy, Link::Copy); }, true},
        {"the response file and text store hard-linked",
         [&] { return assemble("hardboth", "Poll", Link::Copy, Link::Hard, Link::Hard); }, true},
        {"the definition a symbolic link",
         [&] { return assemble("symsdb", "Poll", Link::Symbolic, Link::Copy, Link::Copy); }, true},
        {"the response file a symbolic link",
         [&] { return assemble("symrdb", "Poll", Link::Copy, Link::Symbolic, Link::Copy); }, true},
        {"the text store a symbolic link",
         [&] { return assemble("symtdb", "Poll", Link::Copy, Link::Copy, Link::Symbolic); }, true},
        {"a symbolic link to the open survey's folder",
         [&] {
             // Here the files themselves are no links. Only the folder in their path is one, and
             // it still leads to the open survey.
             std::filesystem::create_directory_symlink(folder / "target", folder / "symfolder");
             return folder / "symfolder" + "/Poll.sdb";
         },
         true},
        {"a copy of all three files", [&] { return assemble("copy", "Poll", Link::Copy, Link::Copy, Link::Copy); },
         false},
        {"a different survey", [&] { return surveyIn("other", allTypesWith({7, 8})); }, false},
    };
    startWith(target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = c.makeSource();
        // Taken anew in each pass and after the source is made, because the last two cases really
        // merge. The target grows from 3 respondents to 6 with its own copy, then to 8 with the
        // other survey's two.
        const SurveyBytes before = bytesOf(target);
        const int32_t count = session->surveyHeader.respondentCount;
        const int32_t sourceCount = survey_testing::readSurvey(source).header.respondentCount;
        // Collects every box, so that a refusal is known to show exactly one and a merge none.
        std::vector<std::string> shown;
        host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<MsgResult> {
            shown.push_back(box.title + ": " + box.text);
            return MsgResult::OK;
        });
        const auto slash = source.rfind('/');
        // A refused case sets no handler for the confirmation, as the merge must end before that
        // dialog.
        mergeThroughMenu(source.substr(0, slash), source.substr(slash + 1),
                         c.refused ? std::function<void(tabulon::MergeData&)>{} : confirm());
        host.setMsgBoxScript({});
        if (c.refused) {
            EXPECT_EQ(shown, std::vector<std::string>{CannotMerge +
                                                      ": The survey chosen is the open survey itself.\r\n"
                                                      "Cannot Merge Survey Data!"});
            EXPECT_TRUE(bytesOf(target) == before);
            EXPECT_EQ(session->surveyHeader.respondentCount, count);
        } else {
            EXPECT_EQ(shown, std::vector<std::string>{});
            EXPECT_EQ(survey_testing::readSurvey(target).header.respondentCount, count + sourceCount);
            EXPECT_EQ(session->surveyHeader.respondentCount, count + sourceCount);
        }
        EXPECT_FALSE(session->sourceFile.isOpen() || session->sourceRdbFile.isOpen() ||
                     session->sourceTdbFile.isOpen());
    }
    EXPECT_EQ(mergeDialogShows(), 2) << "only the two surveys of their own files come to the confirmation";
}

TEST_F(MergeTest, DeclinedMergesMergeNothing) {
    const std::string target = surveyIn("target", allTypesWith({1}));
    surveyIn("source", allTypesWith({2, 3}));
    startWith(target);
    const SurveyBytes before = bytesOf(target);
    // Cancel; then the close box, after a merge had been confirmed once elsewhere.
    session->mergeConfirmed = -1;
    mergeThroughMenu(folder / "source", "Poll.sdb", [](tabulon::MergeData& d) { d.buttonMergeCancel.click(); });
    EXPECT_TRUE(bytesOf(target) == before);
    // Set again for the close box, which, unlike Cancel, runs no button of the dialog. A -1 left
    // from an earlier merge must not pass for a confirmation of this one.
    session->mergeConfirmed = -1;
    mergeThroughMenu(folder / "source", "Poll.sdb", [](tabulon::MergeData& d) { d.closeBox(); });
    EXPECT_TRUE(bytesOf(target) == before);
    EXPECT_EQ(session->mergeConfirmed, 0);
    EXPECT_FALSE(session->sourceFile.isOpen() || session->sourceRdbFile.isOpen());
}

TEST_F(MergeTest, ASourceWithoutRespondentsMergesNothing) {
    const std::string target = surveyIn("target", allTypesWith({1}));
    surveyIn("source", allTypesWith({}));
    startWith(target);
    const SurveyBytes before = bytesOf(target);
    DialogLabels labels;
    mergeThroughMenu(folder / "source", "Poll.sdb", confirm(&labels));
    // A source without respondents still comes to the confirmation, and confirming it is no error.
    EXPECT_EQ(labels.respondents, "0 Respondents");
    EXPECT_TRUE(bytesOf(target) == before);
    EXPECT_EQ(session->lastRespondent(), 1);

    // Without a response file such a source is closed without a word.
    std::filesystem::remove(folder / "source" + "/Poll.rdb");
    mergeThroughMenu(folder / "source", "Poll.sdb");
    // The total is still 1 from the first pass: this time the merge ended before the dialog.
    EXPECT_EQ(mergeDialogShows(), 1);
    EXPECT_TRUE(bytesOf(target) == before);
}

TEST_F(MergeTest, DamagedTextsOfASourceRespondentAreDroppedAndReported) {
    const std::string target = surveyIn("target", allTypesWith({}));
    SurveyBuilder source = allTypesWith({2});
    FixtureRespondent bad = SurveyBuilder::allTypesRespondent(3);
    // The raw values go into the stored record as they are, past the builder's normal text
    // handling. The negative comment length below does the same for the comment.
    bad.rawValues[8] = 2000000000;   // the open-ended text lies far beyond the text store
    bad.rawCommentLength = -5;
    source.addRespondent(bad);
    surveyIn("source", source);
    startWith(target);
    host.expectMsgBox("Merge Survey Data",
                      "Respondent 2 of " + (folder / "source") + "/Poll.sdb held damaged texts:\r\nthose texts were not merged.",
                      MsgResult::OK);
    mergeThroughMenu(folder / "source", "Poll.sdb", confirm());
    const auto after = survey_testing::readSurvey(target);
    // The damaged respondent is still merged and counted. Only the texts that cannot be read are
    // left out.
    ASSERT_EQ(after.header.respondentCount, 2);
    EXPECT_EQ(after.respondent(1).answers.at(8).text, "Remark number 2 with a few words");
    const auto damaged = after.response(2);
    // Value, reference, length and position are all cleared, so nothing in the merged record
    // points at a text that was not copied.
    EXPECT_EQ(damaged.values[8], 0);
    EXPECT_EQ(damaged.textRefs[8], 0);
    EXPECT_EQ(damaged.commentLength, 0);
    EXPECT_EQ(damaged.commentPosition, 0);
    EXPECT_EQ(after.respondent(2).answers.at(2).otherText, "Teal 3") << "the sound texts are merged";
}

TEST_F(MergeTest, OtherTextsLongerThanThisSurveyAllowsAreAnnouncedAndShortened) {
    const std::string target = surveyIn("target", allTypesWith({}));
    // Only the target is changed, and before it is opened, so that the session starts with the
    // shorter length.
    patchInt16(target, 3, 40, 4);   // question 2's Other text: 4 characters here, 20 in the source
    surveyIn("source", allTypesWith({2}));
    startWith(target);
    host.expectMsgBox("Merge Survey Data",
                      "The Other answers of question 2 may be longer in the survey to merge:\r\n"
                      "they will be shortened to this survey's length.",
                      MsgResult::OK);
    mergeThroughMenu(folder / "source", "Poll.sdb", confirm());
    const auto after = survey_testing::readSurvey(target);
    ASSERT_EQ(after.header.respondentCount, 1);
    // The source holds "Teal 2", six characters, and the first four are kept. The limit belongs to
    // one question: "Fig 2" in question 3 stays whole.
    EXPECT_EQ(after.respondent(1).answers.at(2).otherText, "Teal");
    EXPECT_EQ(after.respondent(1).answers.at(3).otherText, "Fig 2") << "question 3 keeps its length";
}

TEST_F(MergeTest, WithoutASourceTextStoreNoReferencePointsIntoThisSurvey) {
    const std::string target = surveyIn("target", allTypesWith({1}));
    // The last argument leaves out the text store, so the source has only its ".sdb" and ".rdb".
    const std::string source = surveyIn("source", allTypesWith({2}), "Poll", false);
    startWith(target);
    host.expectMsgBox("Warning - Open File Error",
                      core::siblingPath(source, ".tdb") + " file not found...\r\nSome answers may not be available!",
                      MsgResult::OK);
    mergeThroughMenu(folder / "source", "Poll.sdb", confirm());
    const auto after = survey_testing::readSurvey(target);
    ASSERT_EQ(after.header.respondentCount, 2);
    const auto r = after.response(2);
    // A reference copied from the source would point at some unrelated text in this survey's own
    // store, so each one must be 0.
    for (int q : {2, 3, 6, 7, 8, 9}) {
        SCOPED_TRACE(q);
        EXPECT_EQ(r.textRefs[static_cast<std::size_t>(q)], 0);
    }
    // For these four the value goes with the missing text and is cleared too. Questions 2 and 9
    // are not in this list, only their text references are checked.
    for (int q : {3, 6, 7, 8}) EXPECT_EQ(r.values[static_cast<std::size_t>(q)], 0);
    EXPECT_EQ(r.commentLength, 0);
    // The source respondent has seed 2, so the rating is 1 + 2 % 5 = 3.
    EXPECT_EQ(r.values[4], 1 + 2 % 5) << "answers held in the record itself are kept";
}

TEST_F(MergeTest, AMailDiskMergedTwiceIsRefusedTheSecondTime) {
    const std::string drive = folder.folder("diskA");
    // The folder stands in for drive A, to which SURVEY_DRIVE_A points during the test. The survey
    // is called "question" because the dialog presets that name.
    surveyIn("diskA", allTypesWith({2, 3}), "question");
    ::setenv("SURVEY_DRIVE_A", drive.c_str(), 1);
    const std::string target = surveyIn("target", allTypesWith({1}));
    auto& m = startWith(target);

    std::string caption;
    host.onModal<core::formOpenfile>([&caption](core::formOpenfile& f) {
        caption = f.caption();
        f.DlgButton(0).click();   // "question.sdb" as preset
    });
    // The confirmation is set up twice, for two passes over the same disk: answering Yes to the
    // box in between without changing the disk starts the second.
    host.onModal<tabulon::MergeData>(confirm());
    host.expectMsgBox("Process Another Mail Diskette?", "First -> Insert Next Diskette\r\nThen click the Yes Button!",
                      MsgResult::Yes);
    host.onModal<tabulon::MergeData>(confirm());
    // Comes after the second confirmation: a repeated disk is refused only once its merge has been
    // confirmed.
    host.expectMsgBox("", "This disk already processed!", MsgResult::OK);
    host.expectMsgBox("Process Another Mail Diskette?", "First -> Insert Next Diskette\r\nThen click the Yes Button!",
                      MsgResult::No);
    ASSERT_TRUE(m.menuImportMailDisk(0).choose());
    ::unsetenv("SURVEY_DRIVE_A");

    EXPECT_EQ(caption, "Import Mail Disk on A:>");
    const auto after = survey_testing::readSurvey(target);
    // One respondent at the start and two from the first pass make 3. A repeat that was not
    // recognised would give 5.
    EXPECT_EQ(after.header.respondentCount, 3) << "the second pass counts nothing";
    EXPECT_EQ(m.labelRespondentCount.caption(), "3 Respondents");
    // The stamp of the disk's last respondent, the one with seed 3, is what the session keeps of
    // the disk.
    EXPECT_EQ(session->lastDiskStamp, "03-03-2024 09:00:03 ");
    EXPECT_FALSE(session->MergeData.isLoaded());
}

TEST_F(MergeTest, AMailDiskWithoutAnswersCountsNothingAndEndsTheCheckForRepeats) {
    const std::string drive = folder.folder("diskA");
    SurveyBuilder empty = SurveyBuilder::allTypes();
    // No answers at all and a comment of blanks only, so the disk counts as empty although its
    // header counts one respondent.
    FixtureRespondent nothing;
    nothing.comment = "   ";
    empty.addRespondent(nothing);
    const std::string disk = surveyIn("diskA", empty, "question");
    ::setenv("SURVEY_DRIVE_A", drive.c_str(), 1);
    const std::string target = surveyIn("target", allTypesWith({1}));
    auto& m = startWith(target);
    host.onModal<core::formOpenfile>([](core::formOpenfile& f) { f.DlgButton(0).click(); });
    host.onModal<tabulon::MergeData>(confirm());
    host.expectMsgBox("Error - Import Mail Diskette",
                      "This diskette appears to have no answers.\r\nVerify by opening as a survey file and using\r\n"
                      "the Edit - Responses option Review Answers",
                      MsgResult::OK);
    host.expectMsgBox("Process Another Mail Diskette?", "First -> Insert Next Diskette\r\nThen click the Yes Button!",
                      MsgResult::No);
    ASSERT_TRUE(m.menuImportMailDisk(0).choose());
    ::unsetenv("SURVEY_DRIVE_A");
    EXPECT_EQ(survey_testing::readSurvey(target).header.respondentCount, 1);
    // After an empty disk the session holds this word in place of a stamp. It is trimmed for the
    // comparison, since blanks around it do not matter.
    EXPECT_EQ(basic::trim(session->lastDiskStamp), "Leave");
    (void)disk;
}

TEST_F(MergeTest, AnOldFormatSourceIsOfferedToTheConverterAsOneArgument) {
    const std::string target = surveyIn("target", allTypesWith({1}));
    // Both the folder and the file name contain a blank. A path split at blanks would reach the
    // converter as several arguments.
    const std::string source = surveyIn("old files", allTypesWith({2}), "Old poll");
    // The first field of the header. With this value the survey is taken for the old format and
    // offered for conversion.
    patchInt16(source, 1, 0, 1029);
    startWith(target);
    host.expectMsgBox("Convert to new file format?",
                      "This Orvaliscope file needs to be\r\nconverted to the new 99 format!\r\n\r\n"
                      "Would you like to convert it now?",
                      MsgResult::Yes);
    host.expectMsgBox("Convert to new file format!",
                      "If file conversion process completed\r\nsuccessfully, you can merge the file.\r\n\r\n"
                      "Would you like to merge it now?",
                      MsgResult::No);
    // The No to the second question ends the command, so no confirmation dialog is expected.
    mergeThroughMenu(folder / "old files", "Old poll.sdb");
    ASSERT_EQ(host.startedPrograms().size(), 1u);
    EXPECT_EQ(host.startedPrograms()[0].path, session->programFolder + "/zentconv");
    EXPECT_EQ(host.startedPrograms()[0].args, std::vector<std::string>{source});
    EXPECT_EQ(mergeDialogShows(), 0);

    // A converter that cannot be started is reported, and no merge of the "converted" file is offered.
    host.setStartProgramResult(false);
    host.expectMsgBox("Convert to new file format?",
                      "This Orvaliscope file needs to be\r\nconverted to the new 99 format!\r\n\r\n"
                      "Would you like to convert it now?",
                      MsgResult::Yes);
    host.expectMsgBox("File Conversion Error",
                      "The converter " + session->programFolder + "/zentconv could not be started.\r\nThe file " +
                          source + " was not converted.",
                      MsgResult::OK);
    mergeThroughMenu(folder / "old files", "Old poll.sdb");
    // Neither pass has merged anything: the target still holds its one respondent.
    EXPECT_EQ(survey_testing::readSurvey(target).header.respondentCount, 1);
}

// A scripted host whose pauses between tries really wait, so that a lock held by another process
// is waited for as a program waits for it.
class PatientHost : public forms::TestHost {
public:
    void sleepMs(int ms) override {
        // Really sleeps first and then lets the scripted host handle the pause as it does in the
        // other tests. Without the real wait the tries could run out before the other process
        // gives up its lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        forms::TestHost::sleepMs(ms);
    }
};

// Stores `count` respondents into the survey at `path` from a separate process, as another
// station would; exits 0 when every one was stored.
pid_t storeFromOtherProcess(const std::string& path, int count) {
    // The parent returns at once with the child's id, or with -1 when the fork failed, which the
    // caller checks. The child goes on below and must leave through _exit only: returning would
    // run the rest of the test a second time and clean up the parent's folder.
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    int failures = 0;
    try {
        PatientHost childHost;
        // Failures reported inside the child would not reach the parent's test run. The exit
        // status is its only result: 1 for a failed store, 3 or 4 for an unread header or question
        // tables, 5 for an exception.
        childHost.setVerifyOnDestruction(false);
        // A station that keeps trying while the survey is locked.
        childHost.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<MsgResult> {
            return box.buttons == forms::MsgButtons::RetryCancel ? MsgResult::Retry : MsgResult::OK;
        });
        core::SurveySession s(childHost, core::Program::Tabulon);
        // The open probes the lock on record 1, which the merge holds while it appends: a
        // station's open is retried, as the programs retry it.
        for (int tries = 0;; ++tries) {
            try {
                core::openSurveyFiles(s.files, path);
                break;
            } catch (const basic::BasicError&) {
                // The failed try may have opened some of the files, so they are closed before the
                // next one. After 2000 pauses of 2 ms, at least 4 seconds, the error is passed on
                // and the child exits with 5.
                s.files.close();
                if (tries == 2000) throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        // Number 0 is the header record. It and the question tables are loaded before the first
        // respondent is stored.
        if (core::loadQuestion(s, 0, false) != core::ReadStatus::Read) ::_exit(3);
        s.prepareForQuestions();
        if (core::loadQuestionTables(s) != core::ReadStatus::Read) ::_exit(4);
        for (int k = 1; k <= count; ++k) {
            // The answers belong to the session and stay from one respondent to the next, so they
            // are cleared before each.
            s.answers.clearAnswers();
            s.answers.chosenAnswers[2] = 1;
            s.answers.verbatimTexts[8] = "Station text " + std::to_string(k);
            s.answers.respondentComment = "Station " + std::to_string(k);
            // A failure is counted and the loop goes on. One is enough to make the exit status 1.
            if (!core::appendRespondent(s)) ++failures;
        }
        s.files.close();
    } catch (...) {
        ::_exit(5);
    }
    ::_exit(failures == 0 ? 0 : 1);
}

// Does not use the fixture, because the session has to run on a PatientHost. The steps up to
// start() set up the program folder and command line by hand.
TEST(MergeConcurrencyTest, AMergeWhileAnotherProcessStoresLosesNothing) {
    TempFolder folder;
    const std::string target = allTypesWith({1}).write(folder.folder("target"), "Poll");
    std::vector<int> seeds;
    // Seeds 2 to 41 give 40 source respondents. Seed 1 is already in the target, so every seed
    // from 1 to 41 must occur exactly once at the end.
    for (int s = 2; s <= 41; ++s) seeds.push_back(s);
    allTypesWith(seeds).write(folder.folder("source"), "Poll");
    PatientHost host;
    auto session = std::make_unique<tabulon::Session>(host);
    session->programFolder = folder.folder("program");
    session->commandLine = target;
    tabulon::start(*session);
    const int stationCount = 60;
    // From here the other process stores while this one goes through the menu and the dialogs, so
    // both append to the same survey.
    const pid_t child = storeFromOtherProcess(target, stationCount);
    ASSERT_GT(child, 0);
    session->openFile.chosenFolder = folder / "source" + "/";
    host.onModal<core::formOpenfile>([](core::formOpenfile& f) {
        f.TextBox.replaceText("Poll.sdb");
        f.DlgButton(0).click();
    });
    host.onModal<tabulon::MergeData>([](tabulon::MergeData& d) { d.buttonMergeOk.click(); });
    ASSERT_TRUE(session->formMain->menuImportStudy.choose());
    EXPECT_TRUE(host.msgBoxes().empty()) << "the merge met no error";
    int status = 0;
    // The survey may be read back only after the child has ended, otherwise some of its 60
    // respondents could still be missing.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status means something only if the child ended by itself and was not stopped by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const auto after = survey_testing::readSurvey(target);
    // 1 + 40 + 60 = 101 respondents. Their order depends on how the two processes took turns, so
    // each one is recognised by its comment and not by its position.
    const int total = 1 + 40 + stationCount;
    ASSERT_EQ(after.header.respondentCount, total);
    // Counters are indexed by station number and by seed. Slot 0 stays unused, hence 61 and 42
    // entries.
    std::vector<int> stationSeen(stationCount + 1, 0), mergedSeen(42, 0);
    for (int r = 1; r <= total; ++r) {
        const FixtureRespondent stored = after.respondent(r);
        // Tests for the prefix at position 0 only. "Station 7" leaves "7" after its eight
        // characters.
        if (stored.comment.rfind("Station ", 0) == 0) {
            const int k = std::stoi(stored.comment.substr(8));
            // Checked before the number is used as an index, as a damaged comment could otherwise
            // write outside the counters.
            ASSERT_TRUE(k >= 1 && k <= stationCount);
            ++stationSeen[static_cast<std::size_t>(k)];
            // Comment and open text carry the same number. If the two processes had mixed up their
            // text positions, the numbers would differ.
            EXPECT_EQ(stored.answers.at(8).text, "Station text " + std::to_string(k));
        } else {
            const int seed = std::stoi(stored.comment.substr(std::string("Comment of respondent ").size()));
            ASSERT_TRUE(seed >= 1 && seed <= 41);
            ++mergedSeen[static_cast<std::size_t>(seed)];
            // The expected answers are made again from the seed, so every merged respondent is
            // compared whole and not just counted.
            EXPECT_EQ(stored.answers, SurveyBuilder::allTypesRespondent(seed).answers) << "respondent " << r;
        }
    }
    // Exactly 1 rules out both a lost respondent, 0, and one stored twice, 2.
    for (int k = 1; k <= stationCount; ++k) EXPECT_EQ(stationSeen[static_cast<std::size_t>(k)], 1) << k;
    for (int seed = 1; seed <= 41; ++seed) EXPECT_EQ(mergedSeen[static_cast<std::size_t>(seed)], 1) << seed;
    // Only a lower bound: how many of the station's respondents this session has counted depends
    // on how far the other process had come.
    EXPECT_GE(session->surveyHeader.respondentCount, 1 + 40);
    session.reset();
}

}  // namespace
}  // namespace tabulon_testing
