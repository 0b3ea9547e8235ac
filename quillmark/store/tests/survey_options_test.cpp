/*
 * Checks the survey options and company address commands by the bytes they leave in record 1, the
 * first 2048 bytes of the survey file. A test builds a survey, opens it and loads its header into
 * the designer, then queues a script with host.onModal before it calls the menu command, because
 * the script runs while that command shows its dialog. Afterwards the header is read from disk and
 * compared with a copy taken earlier, patched only where the dialog should have written. Some
 * scripts also act as another station, changing or locking record 1 while the dialog is up.
 */
#include "quillmark/store/survey_options.h"

#include "platform/basic/basic.h"
#include "quillmark/store/form_address.h"
#include "quillmark/store/form_options.h"
#include "store_test_support.h"

namespace {

using namespace quillmark;
using quillmark_test::fileExists;
using quillmark_test::StoreFixture;
using survey_testing::int16At;
using survey_testing::int32At;
using survey_testing::readFileBytes;

// Another station stores a respondent: the count at offset 8 of record 1, written through a
// handle of its own.
void raiseRespondentCount(const std::string& sdb, int32_t count) {
    // A separate handle, opened shared because the designer has the same file open at this moment.
    files::ByteFile other;
    other.open(sdb, files::Share::Shared);
    // File positions count from 1 here, so position 9 is byte offset 8, the offset the tests use
    // when they patch the header string.
    other.writeInt32(9, count);
}

struct HeaderCommandTest : StoreFixture {
    std::string sdb;
    void makeSurvey(const std::function<void(survey_testing::FixtureHeader&)>& change = {}) {
        survey_testing::SurveyBuilder b;
        b.addQuestion(survey_testing::FixtureQuestion::singleChoice("Q1", "Question 1", {{"Yes", 0}, {"No", 0}}));
        b.header().title = "Staff survey";
        b.header().respondentCount = 4;
        b.header().options.textAlignment = 2;
        // Runs after the defaults above and before the file is written, so a test can override any
        // of them.
        if (change) change(b.header());
        sdb = b.write(dir.path(), "Staff");
        openForRecords(sdb);
        designer.tdbPath = dir.file("Staff.tdb");
        getSurveyRecordForTest();
    }
    // Decodes record 1 from disk, so designer.surveyHeader starts out equal to the file, including
    // whatever the change callback altered.
    void getSurveyRecordForTest() { designer.surveyHeader = core::SurveyHeader::decode(readFileBytes(sdb).substr(0, 2048)); }
    // Reads the file and not designer.surveyHeader, so a comparison shows what was really stored.
    std::string header() const { return readFileBytes(sdb).substr(0, 2048); }
};

TEST_F(HeaderCommandTest, OptionsOkWritesOnlyTheDialogFieldsAndKeepsACountRaisedMeanwhile) {
    makeSurvey();
    const std::string before = header();
    // The editor stands at question 1 and counts how often it shows it.
    struct EditorAtFirstQuestion : HeadlessDesignerView {
        using HeadlessDesignerView::HeadlessDesignerView;
        int shown = 0;
        void showCurrentQuestion() override { ++shown; }
        int32_t questionScrollValue() override { return 1; }
    } view{designer};
    designer.setView(view);
    const int& shown = view.shown;
    host.onModal<formOptions>([&](formOptions& f) {
        EXPECT_EQ(f.caption(), "Survey Options");
        EXPECT_EQ(f.textBoxSurveyTitle.text(), "Staff survey");
        EXPECT_EQ(f.checkBoxSkip.value(), 1);
        EXPECT_EQ(f.checkBoxAuto.value(), 0);
        EXPECT_EQ(f.labelDurationValue.caption(), "2");
        f.textBoxSurveyTitle.setText("  Staff 2026   ");
        f.checkBoxSkip.setValue(0);
        f.checkBoxAuto.setValue(1);
        f.checkBoxTimer.setValue(1);
        f.scrollBarDuration.arrow(-1);     // the upper arrow adds a minute
        f.textBoxSurveyAccess.setText(" key ");
        // The designer's header was loaded with a count of 4. The file says 9 by the time OK is
        // clicked, so writing the loaded header back whole would undo the other station's change.
        raiseRespondentCount(sdb, 9);
        f.buttonOK.click();
    });
    menuSurveyOptions_Click(designer);

    std::string expected = before;
    // The low byte comes first. The explicit length is needed because a plain literal would end at
    // the first zero byte.
    expected.replace(8, 4, std::string("\x09\0\0\0", 4));
    // Trailing blanks are dropped and the two leading ones kept, then the title is padded to its
    // 60 bytes.
    expected.replace(12, 60, basic::fixedField("  Staff 2026", 60));
    expected.replace(78, 2, std::string("\0\0", 2));     // skip patterns off
    expected.replace(80, 2, std::string("\1\0", 2));     // auto advance on
    expected.replace(94, 2, std::string("\1\0", 2));     // timer on
    expected.replace(96, 2, std::string("\3\0", 2));     // 3 minutes
    // The access code loses its blanks on both sides, unlike the title: " key " is stored as the
    // encoding of "key", in the ten bytes from offset 98.
    expected.replace(98, 10, core::encodeAccessCode("key"));
    EXPECT_EQ(header(), expected);
    EXPECT_EQ(int32At(header(), 8), 9);
    EXPECT_EQ(shown, 1);
}

TEST_F(HeaderCommandTest, OptionsFillAndStoreRulesForOddStoredValues) {
    struct Case {
        const char* name;
        int16_t duration, letters;
        const char* code;
        int16_t wantDuration, wantLetters;
        std::string wantCode;
    };
    // Durations 0 and 75 are both shown and stored as 2, while 5 and 60 are kept. A letter switch
    // of -1 shows as unticked and OK then stores 0, so OK alone can change the file when it held
    // an odd value.
    const Case cases[] = {
        {"duration 0", 0, 1, "", 2, 1, std::string(10, ' ')},
        {"duration 75", 75, 1, "", 2, 1, std::string(10, ' ')},
        {"switch -1 shows clear and stores 0", 5, -1, "", 5, 0, std::string(10, ' ')},
        {"access code kept", 60, 0, "abc", 60, 0, core::encodeAccessCode("abc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round writes Staff again under the same name, so the handles of the previous round
        // are closed first.
        designer.files.close();
        makeSurvey([&](survey_testing::FixtureHeader& h) {
            h.options.timerDuration = c.duration;
            h.options.useLetterLabels = c.letters;
            h.accessCode = c.code;
        });
        host.onModal<formOptions>([&](formOptions& f) {
            EXPECT_EQ(f.labelDurationValue.caption(), std::to_string(c.wantDuration));
            EXPECT_EQ(f.checkBoxUseABC.value(), c.wantLetters);
            EXPECT_EQ(f.textBoxSurveyAccess.text(), c.code);
            f.buttonOK.click();
        });
        menuSurveyOptions_Click(designer);
        EXPECT_EQ(int16At(header(), 96), c.wantDuration);
        EXPECT_EQ(int16At(header(), 86), c.wantLetters);
        EXPECT_EQ(header().substr(98, 10), c.wantCode);
    }
}

// The first OK proves that the access code survives decoding and encoding unchanged. The second
// goes on with the same open survey and expects ten blanks for an emptied box.
TEST_F(HeaderCommandTest, OptionsUnchangedOkWritesTheSameBytesAndClearedCodeMeansNone) {
    makeSurvey([](survey_testing::FixtureHeader& h) { h.accessCode = "door"; });
    const std::string before = header();
    host.onModal<formOptions>([](formOptions& f) {
        EXPECT_EQ(f.textBoxSurveyAccess.text(), "door");
        f.buttonOK.click();
    });
    menuSurveyOptions_Click(designer);
    EXPECT_EQ(header(), before);

    host.onModal<formOptions>([](formOptions& f) {
        f.textBoxSurveyAccess.setText("");
        f.buttonOK.click();
    });
    menuSurveyOptions_Click(designer);
    EXPECT_EQ(header().substr(98, 10), std::string(10, ' '));
}

TEST_F(HeaderCommandTest, OptionsCancelOrCloseBoxStoreNothing) {
    makeSurvey();
    const std::string before = header();
    host.onModal<formOptions>([](formOptions& f) {
        f.textBoxSurveyTitle.setText("changed");
        f.buttonCancel.click();
    });
    menuSurveyOptions_Click(designer);
    host.onModal<formOptions>([](formOptions& f) {
        f.textBoxSurveyTitle.setText("changed");
        // Unloading the form without a button stands for the close box, and must store as little
        // as Cancel does.
        f.unload();
    });
    menuSurveyOptions_Click(designer);
    EXPECT_EQ(header(), before);
}

TEST_F(HeaderCommandTest, OptionsWaitForTheRecordOneLockAndWriteNothingWhenGivenUp) {
    makeSurvey();
    const std::string before = header();
    // Declared outside the dialog script so that the lock outlasts the dialog and is still held
    // while the command tries to store.
    files::RecordFile other;
    host.onModal<formOptions>([&](formOptions& f) {
        other.open(sdb, 2048, files::Share::Shared);
        other.lockRecord(1);     // another station is storing a respondent meanwhile
        f.textBoxSurveyTitle.setText("changed");
        f.buttonOK.click();
    });
    host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        // Answering No to the Yes/No question ends the retries, so the command gives up without
        // writing.
        if (box.buttons == forms::MsgButtons::YesNo) return forms::MsgResult::No;
        return std::nullopt;
    });
    menuSurveyOptions_Click(designer);
    other.close();
    EXPECT_EQ(header(), before);
    ASSERT_FALSE(host.msgBoxes().empty());
    EXPECT_EQ(host.msgBoxes().back().text, "Shall I try to access it again?");
}

TEST_F(HeaderCommandTest, OptionsOkCreatesAMissingTextStoreAndKeepsAPresentOne) {
    makeSurvey();
    const std::string tdb = dir.file("Staff.tdb");
    files::kill(tdb);
    host.onModal<formOptions>([](formOptions& f) { f.buttonOK.click(); });
    menuSurveyOptions_Click(designer);
    EXPECT_EQ(readFileBytes(tdb), survey_testing::textStoreHeader());

    // Position 161 lies directly behind the 160-byte store header. The second OK must leave this
    // text alone, where creating the store anew would lose it.
    designer.files.tdb.write(161, "text");
    host.onModal<formOptions>([](formOptions& f) { f.buttonOK.click(); });
    menuSurveyOptions_Click(designer);
    EXPECT_EQ(readFileBytes(tdb), survey_testing::textStoreHeader() + "text");
}

TEST_F(HeaderCommandTest, AddressStoresFourPaddedLinesAndKeepsACountRaisedMeanwhile) {
    makeSurvey();
    const std::string before = header();
    host.onModal<formAddress>([&](formAddress& f) {
        EXPECT_EQ(f.caption(), "Company Address Information");
        for (auto* box : {&f.textboxName, &f.textboxAdd1, &f.textboxAdd2, &f.textboxAdd3}) EXPECT_EQ(box->text(), "");
        f.textboxName.setText("  Acme Ltd   ");
        f.textboxAdd1.setText("1 Main Street");
        f.textboxAdd3.setText("Springfield");
        // Raises the count from 4 to 12 behind the dialog, as in the options test.
        raiseRespondentCount(sdb, 12);
        f.buttonOK.click();
    });
    menuChangeAddress_Click(designer);
    std::string expected = before;
    expected.replace(8, 4, std::string("\x0c\0\0\0", 4));
    // Four lines of 40 bytes fill offsets 108 to 267. The third box was never filled, so its 40
    // bytes are blanks and the fourth line keeps its place.
    expected.replace(108, 160, basic::fixedField("  Acme Ltd", 40) + basic::fixedField("1 Main Street", 40) +
                                   std::string(40, ' ') + basic::fixedField("Springfield", 40));
    EXPECT_EQ(header(), expected);
    EXPECT_FALSE(designer.formAddress.isLoaded());

    // Shown again without the trailing blanks, the leading ones kept.
    host.onModal<formAddress>([](formAddress& f) {
        EXPECT_EQ(f.textboxName.text(), "  Acme Ltd");
        EXPECT_EQ(f.textboxAdd2.text(), "");
        f.buttonCancel.click();
    });
    menuChangeAddress_Click(designer);
    EXPECT_EQ(header(), expected);
}

TEST_F(HeaderCommandTest, F1InTheDialogsOpensHelpAndDoesNothingElse) {
    makeSurvey();
    const std::string before = header();
    host.onModal<formOptions>([](formOptions& f) {
        f.checkBoxSkip.pressKey(forms::key::F1);
        f.buttonOK.pressKey(forms::key::F1);
        // F1 on the OK button must not act as a click, which would have closed the dialog.
        EXPECT_TRUE(f.visible());
        f.buttonCancel.click();
    });
    menuSurveyOptions_Click(designer);
    host.onModal<formAddress>([](formAddress& f) {
        f.textboxAdd2.pressKey(forms::key::F1);
        f.buttonCancel.click();
    });
    menuChangeAddress_Click(designer);
    // Two presses in the options dialog and one in the address dialog.
    ASSERT_EQ(host.helpCalls().size(), 3u);
    EXPECT_EQ(header(), before);
}

TEST_F(HeaderCommandTest, AddressOkWithEmptyBoxesStoresBlankLines) {
    makeSurvey([](survey_testing::FixtureHeader& h) { h.addressLines[0] = "Old name"; });
    host.onModal<formAddress>([](formAddress& f) {
        EXPECT_EQ(f.textboxName.text(), "Old name");
        f.textboxName.setText("");
        f.buttonOK.click();
    });
    menuChangeAddress_Click(designer);
    // An emptied box overwrites the old name with blanks; it does not mean "leave as it was".
    EXPECT_EQ(header().substr(108, 160), std::string(160, ' '));
}

}  // namespace
