// File > Convert a JDB, driven through the main window's menu: a Java survey data file written
// with the design program's writer becomes a new survey; Cancel in either dialog converts nothing.
#include <string>
#include <vector>

#include "core/dialogs/status.h"
#include "core/formats/java_survey_data.h"
#include "core/formats/survey_definition.h"
#include "tabulon/respondent-data/form_jdb2sdb.h"
#include "tabulon_test_support.h"

namespace tabulon_testing {
namespace {

// Size in bytes of one record of a survey definition: the header is the first record and each
// question takes one more.
constexpr std::size_t Rec = 2048;

class JdbCommandsTest : public TabulonTest {
protected:
    // Writes the small survey as "Src" and its ".jdb" as `name`; returns the ".jdb" path.
    std::string writeJdb(const std::string& name) {
        // The survey stays on disk as Src.sdb, because the test later compares the converted file
        // with it byte for byte.
        const std::string sdb = readBytes(writeSurvey(smallSurvey(2), "Src"));
        std::string jdb = core::javaHeaderRecord(sdb.substr(0, Rec));
        // Record 0 is the header, so questions start at byte 2048. The bound takes whole records
        // only: a shorter rest at the end would be left out.
        for (std::size_t at = Rec; at + Rec <= sdb.size(); at += Rec)
            jdb += core::javaQuestionRecord(sdb.substr(at, Rec));
        const std::string path = folder / name;
        // The stream is a temporary, so it is closed and its bytes are on disk before the path is
        // returned and the menu reads the file.
        std::ofstream(path, std::ios::binary).write(jdb.data(), static_cast<std::streamsize>(jdb.size()));
        return path;
    }
    // The no-survey state: File and Help usable, the survey menus hidden.
    void expectNoSurveyState() {
        // This holds after a successful conversion too: the new survey is written but not opened.
        EXPECT_TRUE(main().menuFile.enabled());
        EXPECT_TRUE(main().menuHelp.enabled());
        EXPECT_TRUE(main().menuConvertJDB.enabled());
        EXPECT_TRUE(main().menuOpenFile.enabled());
        EXPECT_FALSE(main().menuCloseFile.enabled());
        EXPECT_FALSE(main().menuImport.visible());
        EXPECT_FALSE(main().menuExport.visible());
        EXPECT_FALSE(main().menuAnalysis.visible());
        EXPECT_FALSE(session->sdbOpen());
        EXPECT_FALSE(session->Status.isLoaded());
        EXPECT_EQ(session->reshowDialog, 0);
    }
};

TEST_F(JdbCommandsTest, ConvertAJdbThroughTheMenu) {
    // Names the button that ends the run. CancelFileDialog stops at the first dialog, the other
    // two go on to the conversion dialog.
    enum class Answer { Convert, CancelConversion, CancelFileDialog };
    struct Case {
        const char* name;
        Answer answer;
        bool dialogShown;
        bool converted;
    };
    const std::vector<Case> cases = {
        {"OK in the conversion dialog", Answer::Convert, true, true},
        {"Cancel in the conversion dialog", Answer::CancelConversion, true, false},
        {"Cancel in the file-open dialog", Answer::CancelFileDialog, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string jdb = writeJdb("Web.jdb");
        const std::string target = folder / "Web.sdb";
        // All cases share one folder and the first one really converts. Without this removal its
        // Web.sdb and Web.tdb would make the cancelled cases look converted.
        std::filesystem::remove(target);
        std::filesystem::remove(folder / "Web.tdb");
        startWith();

        std::string caption, pattern, typedPattern;
        session->openFile.chosenFolder = folder.path() + "/";
        // The handler runs inside the menu's choose() below. It only copies what the dialog shows,
        // and the copies are compared once the command has returned.
        host.onModal<core::formOpenfile>([&](core::formOpenfile& f) {
            caption = f.caption();
            pattern = f.FileListBox.pattern();
            typedPattern = f.TextBox.text();
            if (c.answer == Answer::CancelFileDialog) {
                f.DlgButton(1).click();
            } else {
                f.TextBox.replaceText("Web.jdb");
                f.DlgButton(0).click();
            }
        });
        std::string shownTarget;
        int dialogShows = 0;
        // After Cancel in the file dialog no handler is set for the conversion dialog, and
        // dialogShows must stay 0.
        if (c.dialogShown) {
            host.onModal<tabulon::formJDB2SDB>([&](tabulon::formJDB2SDB& d) {
                ++dialogShows;
                shownTarget = d.textboxFilename.text();
                if (c.answer == Answer::Convert) d.buttonOK.click();
                else d.buttonCancel.click();
            });
        }
        ASSERT_TRUE(main().menuConvertJDB.choose());

        EXPECT_EQ(caption, "Make SDB Survey File from JDB File");
        EXPECT_EQ(pattern, "*.jdb");
        EXPECT_EQ(typedPattern, "*.jdb");
        EXPECT_EQ(dialogShows, c.dialogShown ? 1 : 0);
        if (c.dialogShown) {
            EXPECT_EQ(shownTarget, target);
            EXPECT_EQ(session->javaConversion.jdbPath, jdb);
        }
        // An accepted conversion leaves -1 here. Both ways of cancelling leave 0, even where the
        // conversion dialog was never shown.
        EXPECT_EQ(session->javaConversion.convertAccepted, c.converted ? -1 : 0);
        EXPECT_EQ(fileExists(target), c.converted);
        EXPECT_EQ(fileExists(folder / "Web.tdb"), c.converted);
        if (c.converted) {
            std::string expected = readBytes(folder / "Src.sdb");
            // Bytes 8 to 11 of the header are the 32-bit respondent count: 2 in Src.sdb, 0 in the
            // new survey. Every other byte must survive the way through the Java format and back.
            std::fill(expected.begin() + 8, expected.begin() + 12, '\0');   // no respondents
            EXPECT_EQ(readBytes(target), expected);
            const auto header = core::SurveyHeader::decode(readBytes(target).substr(0, Rec));
            EXPECT_EQ(header.questionCount, 3);
            EXPECT_EQ(header.respondentCount, 0);
        }
        EXPECT_TRUE(host.msgBoxes().empty());
        expectNoSurveyState();
    }
}

}  // namespace
}  // namespace tabulon_testing
