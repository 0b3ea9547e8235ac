// Writes the seed corpus of every fuzz target into <folder>/<target>/: sound inputs of each
// reader (a survey of every question type with respondents, merge sources, import lines with each line end,
// postings, Java survey data, small pictures, keyword files, the web exchange's replies), from which the fuzzers start.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "core/dialogs/status.h"
#include "core/formats/java_survey_data.h"
#include "core/question_reader.h"
#include "core/survey_session.h"
#include "fuzz_support.h"
#include "tabulon/analysis/keyword_file.h"
#include "tabulon/respondent-data/tab_import.h"
#include "testing/survey_builder.h"

namespace {

namespace fs = std::filesystem;

void seed(const fs::path& folder, const std::string& target, const std::string& name, const std::string& bytes) {
    fs::create_directories(folder / target);
    std::ofstream(folder / target / name, std::ios::binary) << bytes;
}

std::string le32(uint32_t v) {
    std::string s;
    for (int k = 0; k < 4; ++k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
    return s;
}

std::string bmp(int width, int height) {
    const int row = ((width * 3 + 3) / 4) * 4;
    const uint32_t pixels = static_cast<uint32_t>(row * height);
    std::string b = "BM" + le32(54 + pixels) + le32(0) + le32(54) + le32(40) + le32(static_cast<uint32_t>(width)) +
                    le32(static_cast<uint32_t>(height));
    b += std::string("\x01\x00\x18\x00", 4) + le32(0) + le32(pixels) + le32(2835) + le32(2835) + le32(0) + le32(0);
    for (uint32_t i = 0; i < pixels; ++i) b += static_cast<char>(i * 37);
    return b;
}

// The TAB import: a title row and two records with a value in every field, in each line end.
void seedTabImport(const fs::path& out, const std::string& sdbPath) {
    fuzzing::QuietHost host;
    core::SurveySession survey(host, core::Program::Tabulon);
    core::openSurveyFiles(survey.files, sdbPath);
    core::loadQuestion(survey, 0, true);
    survey.prepareForQuestions();
    core::loadQuestionTables(survey);
    std::string record;
    int k = 0;
    for (const tabulon::ImportColumn& c : tabulon::importColumns(survey)) {
        record += k++ == 0 ? "" : "\t";
        record += c.kind == tabulon::ColumnOtherText || c.kind == tabulon::ColumnDualOtherText || c.kind == core::openEnded
                      ? std::string("text")
                      : std::to_string(c.maximum > 0 ? 1 : 0);
    }
    if (tabulon::expectedFieldCount(survey) > k) record += "\tA comment";
    survey.files.close();
    const std::string title = "Title row";
    seed(out, "fuzz_tab_import", "crlf", title + "\r\n" + record + "\r\n" + record + "\r\n");
    seed(out, "fuzz_tab_import", "lf", title + "\n" + record + "\n" + record);
    seed(out, "fuzz_tab_import", "cr", title + "\r" + record + "\r");
}

// Java survey data: the survey's records in their Java form.
void seedJavaSurveyData(const fs::path& out, const std::string& sdb) {
    std::string jdb = core::javaHeaderRecord(std::string_view(sdb).substr(0, 2048));
    for (std::size_t at = 2048; at + 2048 <= sdb.size(); at += 2048)
        jdb += core::javaQuestionRecord(std::string_view(sdb).substr(at, 2048));
    seed(out, "fuzz_java_survey_data", "all_types", jdb);
}

// Keyword files: keywords with blanks, punctuation, an empty one and a Windows-1252 letter; the
// header alone; one keyword more than reading takes.
void seedKeywordFiles(const fs::path& out) {
    seed(out, "fuzz_keyword_file", "keywords",
         "Orvaliscope Keyword File\r\nprice\r\ngood, bad\r\n  padded  \r\n\r\nsay \"hi\"\r\ncaf\xe9\r\n");
    seed(out, "fuzz_keyword_file", "header_only", "Orvaliscope Keyword File\r\n");
    {
        std::string many = "Orvaliscope Keyword File\r\n";
        for (int k = 0; k <= tabulon::MaxListedKeywords; ++k) many += "k" + std::to_string(k) + "\r\n";
        seed(out, "fuzz_keyword_file", "over_the_limit", many);
    }
}

// The relay script's replies: an account record (privileges, spare flag, password, the user's
// folder), file lists in each line end, and a profile with a quoted field.
void seedWebReplies(const fs::path& out) {
    {
        std::string account(188, '\0');
        account[73] = 1;
        account[75] = 2;
        account[77] = 7;
        account.replace(98, 10, "password10");
        std::string directory = "users/alice";
        directory.resize(40, ' ');
        account.replace(148, 40, directory);
        seed(out, "fuzz_web_replies", "account_record", account);
    }
    seed(out, "fuzz_web_replies", "file_list_crlf", "wave1\r\nwave2\r\n  padded  \r\n\r\n");
    seed(out, "fuzz_web_replies", "file_list_lf_cr", "alpha\nbeta\rgamma\n");
    seed(out, "fuzz_web_replies", "profile", "\"survey.example.org:8443\",cgi-bin\r\nqxrelay\r\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_seeds <corpus folder>\n";
        return 2;
    }
    const fs::path out = argv[1];
    const std::string work = fuzzing::scratchFolder();

    survey_testing::SurveyBuilder b = survey_testing::SurveyBuilder::allTypes();
    b.addRespondent(survey_testing::SurveyBuilder::allTypesRespondent(1));
    b.addRespondent(survey_testing::SurveyBuilder::allTypesRespondent(2));
    const std::string sdbPath = b.write(work, "Seed");
    const std::string sdb = survey_testing::readFileBytes(sdbPath);
    const std::string rdb = survey_testing::readFileBytes(core::siblingPath(sdbPath, ".rdb"));
    const std::string tdb = survey_testing::readFileBytes(core::siblingPath(sdbPath, ".tdb"));

    // Opening a survey: lengths, then the three files.
    seed(out, "fuzz_survey_open", "all_types", le32(static_cast<uint32_t>(sdb.size())) +
                                                   le32(static_cast<uint32_t>(rdb.size())) + sdb + rdb + tdb);
    seed(out, "fuzz_survey_open", "no_respondents", le32(static_cast<uint32_t>(sdb.size())) + le32(0) + sdb + tdb);

    // The formats from bytes: the survey definition, its response records, then stored texts.
    seed(out, "fuzz_survey_records", "all_types", sdb + rdb + tdb.substr(core::TextStoreHeaderLength));
    seed(out, "fuzz_survey_records", "header_only", sdb.substr(0, core::SurveyRecordLength));

    seedTabImport(out, sdbPath);

    // A merge source: flags, the response file's length, (the definition's length and the
    // definition,) then the response file and the text store.
    const std::string rdbLength = le32(static_cast<uint32_t>(rdb.size()));
    seed(out, "fuzz_merge_source", "copy", std::string(1, '\0') + rdbLength + rdb + tdb);
    seed(out, "fuzz_merge_source", "mail_disk", std::string(1, '\1') + rdbLength + rdb + tdb);
    seed(out, "fuzz_merge_source", "with_definition",
         std::string(1, '\2') + rdbLength + le32(static_cast<uint32_t>(sdb.size())) + sdb + rdb + tdb);

    // Postings: one line of every key family, one with a sender address, escapes and an access code.
    seed(out, "fuzz_posting_reader", "all_keys",
         "QS2=1&QSP2=2&QSO2=Other+text&QM3=1&QM3=2&QM3_0=1&QMP3=3&QMO3=more&QS4=3&QS5=2&QR6-1=1&QR6-2=2&"
         "QQ7-1=12&QQ7-2=7&QT8=Hello%20there%0D%0Aagain&QD9-1=1&QD9-2=2&QDP9-1=3&QDO9-1=x&QDO9-2=y&"
         "Comments=Fine&SAC=Key&IPA=10.0.0.1&IPS=10.0.0.2\r\nQS2=2&IPS=10.0.0.3\r\n");
    seed(out, "fuzz_posting_reader", "lf_lines", "QS2=1\nQT8=%FF%00%41\n\nQS4=99999999999\n");
    // The same lines for the kept pairs, and lines whose reading depends on more than the first
    // pairs of a name or the first bytes of a value (bytes 1, 2 and 3 stand for long runs).
    seed(out, "fuzz_posting_pairs", "all_keys",
         "QS2=1&QSP2=2&QSO2=Other+text&QM3=1&QM3=2&QM3_0=1&QMP3=3&QMO3=more&QS4=3&QS5=2&QR6-1=1&QR6-2=2&"
         "QQ7-1=12&QQ7-2=7&QT8=Hello%20there%0D%0Aagain&QD9-1=1&QD9-2=2&QDP9-1=3&QDO9-1=x&QDO9-2=y&"
         "Comments=Fine&SAC=Key&IPA=10.0.0.1&IPS=10.0.0.2\r\nQS2=2&IPS=10.0.0.3\r\n");
    seed(out, "fuzz_posting_pairs", "numbered",
         "QM3_1=1&QM3_1=1&QM3_1=1&QM3_1=1&QM3_1=1&QM3_0=1&QM3_1=2\nQM3_2=1&QM3_1=2&QM3_2=3&QM3_0=4&QM3_2=5\n");
    seed(out, "fuzz_posting_pairs", "runs", "QS4=\x01" "3&QT8=\x02&Comments=\x03x&IPA=\x01" "1.2.3.4\r\n");

    seedJavaSurveyData(out, sdb);

    seed(out, "fuzz_bmp_picture", "2x2", bmp(2, 2));
    seed(out, "fuzz_bmp_picture", "3x1", bmp(3, 1));

    seedKeywordFiles(out);
    seedWebReplies(out);
    fs::remove_all(work);
    return 0;
}
