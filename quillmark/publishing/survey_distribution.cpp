#include "quillmark/publishing/survey_distribution.h"

#include <cstdlib>
#include <optional>

#include "core/file_error.h"
#include "core/formats/byte_order.h"
#include "core/formats/survey_definition.h"
#include "core/survey_change.h"
#include "core/survey_names.h"
#include "platform/basic/basic.h"
#include "platform/basic/harmless_errors.h"
#include "platform/files/files.h"
#include "platform/system/system.h"
#include "quillmark/publishing/form_mail_disk.h"
#include "quillmark/publishing/mail_capacity.h"
#include "quillmark/store/record_layer.h"

namespace quillmark {

namespace {

enum class CopyKind { Kiosk, Network, Mail };

// The drive root as messages show it: the folder that stands for the drive, or the drive's
// own name while no folder is set for it.
std::string driveLabel(int index) {
    const char* folder = std::getenv(index == 0 ? "SURVEY_DRIVE_A" : "SURVEY_DRIVE_B");
    if (!folder || !*folder) return index == 0 ? "A:\\" : "B:\\";
    std::string s = basic::fromUtf8(folder);   // the system's UTF-8 → the program's code page
    if (s.back() != '/') s += '/';
    return s;
}

// "/x/y/NAME.EXT" → folder "/x/y/" and base "NAME".
void splitName(const std::string& path, std::string& folder, std::string& base) {
    const auto slash = path.find_last_of('/');
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    base = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = base.find('.');
    if (dot != std::string::npos) base.resize(dot);
}

class DistributionRun {
public:
    // The names a copy gives its files find an earlier copy's in any case (a copy to a folder the
    // user picked takes the spelling of a survey of that name there, and the file layer never
    // takes a file of another survey whose name differs only in case).
    DistributionRun(Publishing& p, CopyKind kind) : p_(p), d_(p.designer), host_(p.host), kind_(kind),
          spelling_(files::Spelling::AnyCase),
          rule_(p.host, 1, core::Program::Quillmark) {
        rule_.setHourglassAfterRetry(true);
    }
    ~DistributionRun() { cleanUp(); }

    // folder: the destination ("" for a drive root, resolved under the error rule).
    bool run(int driveIndex, const std::string& folder, const std::string& base) {
        base_ = base;
        if (kind_ == CopyKind::Network) {
            folder_ = folder;
        } else if (!step([&] { folder_ = sys::driveRoot(driveIndex == 0 ? 'A' : 'B'); })) {
            return false;
        }
        if (destinationIsOwnSurvey()) {
            host_.setPointer(forms::Pointer::Default);
            host_.msgBox(SameDestinationText, forms::MsgButtons::OK, forms::MsgIcon::None, "Distribute Survey Error");
            return false;
        }
        if (!picturesMayBeCopied()) return false;
        if (kind_ == CopyKind::Network && !mayReplaceSurveyThere()) return false;
        if (kind_ == CopyKind::Mail) {
            for (const auto& name : p_.respondentProgramFiles) {
                const std::string source = d_.programFolder + "/" + name;
                bool present = false;
                if (!step([&] { present = files::exists(source); })) return false;
                if (present && !step([&] { files::copyFile(source, folder_ + name); })) return false;
            }
        }
        if (kind_ == CopyKind::Network && !beginReplacement()) return false;
        if (!copyDefinition()) return false;
        if (kind_ != CopyKind::Mail && !writeCopyHeader()) return false;
        if (!createTextStore()) return false;
        if (kind_ == CopyKind::Network && !commitReplacement()) return false;
        if (!copyPictures()) return false;
        if (kind_ == CopyKind::Mail) {
            bool measured = false;
            if (!step([&] {
                    if (!measured) chooseMailRespondentLimit(p_, folder_);
                    measured = true;
                }))
                return false;
            if (!writeCopyHeader()) return false;
            p_.formMailDisk.unload();
        }
        return true;
    }

    std::string sdbName() const { return folder_ + (kind_ == CopyKind::Mail ? "QUESTION.SDB" : base_ + ".sdb"); }
    std::string tdbName() const { return kind_ == CopyKind::Mail ? "QUESTION.TDB" : base_ + ".tdb"; }
    std::string bmpName() const { return folder_ + (kind_ == CopyKind::Mail ? "QUESTION.BMP" : base_ + ".BMP"); }
    std::string pictureName(int q) const {
        return core::questionPicturePath(folder_ + (kind_ == CopyKind::Mail ? "QUESTION" : base_) + ".sdb", q);
    }
    bool step(const std::function<void()>& statement) { return rule_.run(statement); }

private:
    // A copy to a picked folder is a survey made under that name: it is written under work names
    // and replaces a survey of that name there (its response file goes) only once it is complete.
    std::string sdbWritten() const {
        return kind_ == CopyKind::Network ? core::SurveyChangeFiles(sdbName()).surveyWork : sdbName();
    }
    std::string tdbWritten() const {
        return kind_ == CopyKind::Network ? core::SurveyChangeFiles(sdbName()).textsWork : folder_ + tdbName();
    }

    // A survey definition of that name there, spelt as chosen or in another case, is a survey
    // whose respondents the copy would replace: the copy asks by the name there and goes ahead
    // only on Yes, under that spelling. The save dialog does not ask about an existing file, so
    // this is the one question either way.
    bool mayReplaceSurveyThere() {
        std::string existing;
        if (!step([&] {
                existing = files::dir(sdbName());
                // What is there now is what the copy may replace, and nothing else.
                agreed_ = existing.empty() ? files::FileIdentity{} : files::identityOf(sdbName());
            }))
            return false;
        if (existing.empty()) return true;
        if (!overwriteAgreed(existing)) return false;
        base_ = existing.substr(0, existing.find('.'));
        return true;
    }

    // The user's Yes to replacing the survey spelt `existing` there (Enter answers No).
    bool overwriteAgreed(const std::string& existing) {
        host_.setPointer(forms::Pointer::Default);
        if (host_.msgBox("File Already Exists : " + existing + " Overwrite it?", forms::MsgButtons::YesNo,
                         forms::MsgIcon::None, "File Information", forms::MsgDefault::Second) != forms::MsgResult::Yes)
            return false;
        host_.setPointer(forms::Pointer::Hourglass);
        return true;
    }

    // Settles what a killed copy left, holds the survey there exclusively until the copy takes its
    // place, and clears earlier work files.
    bool beginReplacement() {
        const std::string target = sdbName();
        // What is held must be what the copy was to replace; a survey put there meanwhile by
        // another program is asked about again.
        core::SurveyHold hold;
        for (;;) {
            if (!step([&] { hold = core::holdSurveyToReplace(target, replaced_); })) return false;
            if (hold.beingMade) return refuse(core::SurveyBeingMade);
            if (!hold.survey.present || hold.survey == agreed_) break;
            replaced_.close();
            std::string existing;
            if (!step([&] { existing = files::dir(target); })) return false;
            if (existing.empty()) continue;
            if (!overwriteAgreed(existing)) return false;
            agreed_ = hold.survey;
        }
        held_ = hold.survey;
        // The work definition is held from here to the commit: no other program making a survey of
        // this name takes it meanwhile.
        std::string problem;
        begun_ = true;
        if (!step([&] { problem = core::beginNewSurvey(target, work_); })) return false;
        if (!problem.empty()) return refuse(problem);
        return true;
    }

    bool refuse(const std::string& problem) {
        host_.setPointer(forms::Pointer::Default);
        host_.msgBox(problem, forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Distribute Survey Error");
        return false;
    }

    bool commitReplacement() {
        const core::ChangeResult result = core::commitNewSurvey(sdbName(), work_, [&] { replaced_.close(); }, held_);
        replaced_.close();
        begun_ = false;
        if (result.outcome == core::ChangeOutcome::Committed) return true;
        pending_ = result.outcome == core::ChangeOutcome::Pending;
        host_.setPointer(forms::Pointer::Default);
        // A copy whose last step is left to the next open is in place: no error title for it, and
        // the message says first that the survey was copied.
        if (pending_)
            host_.msgBox("The survey was copied, but not completely:\r\n" + result.problem, forms::MsgButtons::OK,
                         forms::MsgIcon::Exclamation, "Distribute Survey");
        else
            host_.msgBox(result.problem, forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Distribute Survey Error");
        return pending_;
    }

public:
    // The copy is in place but its last step is left to the next open of the survey there (said
    // already): no success is reported.
    bool pending() const { return pending_; }

private:

    bool destinationIsOwnSurvey() const {
        std::vector<std::string> targets{sdbName(), folder_ + tdbName(), bmpName()};
        for (int q = 1; q <= d_.surveyHeader.questionCount; ++q) targets.push_back(pictureName(q));
        if (kind_ == CopyKind::Mail)
            for (const auto& name : p_.respondentProgramFiles) targets.push_back(folder_ + name);
        for (const auto& t : targets)
            if (isOpenSurveyFile(d_, t)) return true;
        return false;
    }

    // The copy of the survey definition and the header it gets are taken under the lock on
    // record 1, so that no respondent stored meanwhile makes them disagree.
    bool copyDefinition() {
        core::RetryScope lockRetry(host_, 20, core::Program::Quillmark);
        if (!lockRetry.run([&] { d_.files.sdb.lockRecord(1); })) return false;
        locked_ = true;
        if (!step([&] {
                if (kind_ != CopyKind::Network) return files::copyFile(d_.sdbPath, sdbWritten(), spelling_);
                // Through the work definition's own handle, which keeps it from every other program.
                const std::string bytes = files::readWholeFile(d_.sdbPath);
                work_.truncate(0);
                work_.write(1, bytes);
            }))
            return false;
        if (!step([&] {
                headerRecord_ = d_.files.sdb.get(1);
                header_ = core::SurveyHeader::decode(headerRecord_);
            }))
            return false;
        d_.surveyHeader = header_;
        if (!step([&] { d_.files.sdb.unlockRecord(1); })) return false;   // cleanUp tries it once more
        locked_ = false;
        bool listed = false;
        if (!step([&] { listed = files::exists(sdbWritten(), spelling_); })) return false;
        if (!listed) {
            host_.setPointer(forms::Pointer::Default);
            host_.msgBox("File " + sdbName() + " does not exist!", forms::MsgButtons::OKCancel, forms::MsgIcon::None,
                         "File Error");
            return false;
        }
        return true;
    }

    // Record 1 of the copy is the survey's own record 1 with only the respondent count and the
    // option words of the copy changed: every other byte (the reserve included) stays as read.
    bool writeCopyHeader() {
        std::string copy = headerRecord_;
        copy.resize(core::SurveyRecordLength, '\0');
        core::bytes::put<int32_t>(copy, core::headerOffset::RespondentCount, 0);
        if (kind_ == CopyKind::Mail) {
            core::bytes::put<int16_t>(copy, core::headerOffset::OptionWords, 0);   // optionReserved
            core::bytes::put<int16_t>(copy, core::headerOffset::MaxRespondents, p_.mailRespondentLimit);
        } else {
            core::bytes::put<int16_t>(copy, core::headerOffset::MaxRespondents, 0);
        }
        if (kind_ == CopyKind::Network) return step([&] { work_.write(1, copy); });
        if (!step([&] {
                if (!copy_.isOpen())
                    copy_.open(sdbWritten(), core::SurveyRecordLength, files::Share::Shared, spelling_);
            }))
            return false;
        if (!step([&] { copy_.put(1, copy); })) return false;
        return step([&] { copy_.close(); });
    }

    // A text store left on a diskette by an earlier copy is removed under any spelling (in a
    // picked folder, under the name as spelt), so the new one never carries earlier answers
    // behind its header text.
    bool createTextStore() {
        const std::string path = tdbWritten();
        bool listed = false;
        if (!step([&] { listed = files::exists(path, spelling_); })) return false;
        if (listed && !step([&] { files::kill(path, spelling_); })) return false;
        if (!step([&] {
                if (!tdb_.isOpen()) tdb_.open(path, files::Share::Shared, files::ByteFile::Mode::ReadWrite, spelling_);
            }))
            return false;
        if (!step([&] { tdb_.write(1, d_.tdbBanner); })) return false;
        return step([&] {
            if (kind_ == CopyKind::Network) tdb_.sync();
            tdb_.close();
        });
    }

    // The start picture and the question pictures are copied from their names beside the survey.
    // A file there under a survey's name (this survey itself, or any name listed as a survey) is
    // no picture: the copy is refused before anything is written, naming it.
    bool picturesMayBeCopied() {
        auto mayCopy = [&](const std::string& source, const std::string& problem) {
            if (problem.empty()) return true;
            bool present = false;
            if (!step([&] { present = files::exists(source); })) return false;
            return !present || refuse(problem);
        };
        const std::string start = core::siblingPath(d_.sdbPath, ".BMP");
        if (!mayCopy(start, core::fileBesideTheSurveyProblem(d_.sdbPath, start, "start picture"))) return false;
        for (int q = 1; q <= d_.surveyHeader.questionCount; ++q)
            if (!mayCopy(core::questionPicturePath(d_.sdbPath, q), core::pictureProblem(d_.sdbPath, q))) return false;
        return true;
    }

    bool copyPictures() {
        auto copyIfPresent = [&](const std::string& source, const std::string& target) {
            bool present = false;
            if (!step([&] { present = files::exists(source); })) return false;
            return !present || step([&] { files::copyFile(source, target, spelling_); });
        };
        if (!copyIfPresent(core::siblingPath(d_.sdbPath, ".BMP"), bmpName())) return false;
        for (int q = 1; q <= d_.surveyHeader.questionCount; ++q)
            if (!copyIfPresent(core::questionPicturePath(d_.sdbPath, q), pictureName(q))) return false;
        return true;
    }

    void cleanUp() {
        copy_.close();
        tdb_.close();
        if (locked_) basic::tidyUp([&] { d_.files.sdb.unlockRecord(1); });
        if (begun_) core::discardNewSurvey(sdbName(), work_);
        replaced_.close();
        p_.formMailDisk.unload();
    }

    Publishing& p_;
    Designer& d_;
    forms::Host& host_;
    CopyKind kind_;
    files::Spelling spelling_;
    core::RetryScope rule_;
    std::string folder_, base_;
    core::SurveyHeader header_;
    std::string headerRecord_;   // record 1 as read, byte for byte
    files::RecordFile copy_;
    files::ByteFile tdb_;
    bool locked_ = false;
    files::RecordFile replaced_;   // the survey a Network copy replaces, held until it is replaced
    files::ByteFile work_;         // a Network copy's work definition, held from its creation to the commit
    bool begun_ = false;           // work files of a Network copy may lie there
    bool pending_ = false;         // committed, finished by the next open
    files::FileIdentity agreed_;   // the survey there that the copy may replace (or none)
    files::FileIdentity held_;     // what beginReplacement holds
};

}  // namespace

void menuDiskDrive_Click(Publishing& p, int index) {
    Designer& d = p.designer;
    const std::string root = driveLabel(index);
    if (p.host.msgBox("Insert Blank Formatted\r\nDiskette into Drive  " + root, forms::MsgButtons::OKCancel,
                      forms::MsgIcon::Information, "Distribute Survey") != forms::MsgResult::OK)
        return;
    p.host.doEvents();
    p.host.setPointer(forms::Pointer::Hourglass);
    std::string folder, base;
    splitName(d.sdbPath, folder, base);
    d.openFile.chosenFolder = folder;
    d.openFile.chosenFileName = base;
    DistributionRun copy(p, CopyKind::Kiosk);
    const bool done = copy.run(index, "", base);
    p.host.setPointer(forms::Pointer::Default);
    if (!done) return;
    p.host.msgBox("Survey successfully transferred\r\n to the new diskette in Drive " + root, forms::MsgButtons::OK,
                  forms::MsgIcon::None, "Distribute Survey");
}

void menuNetwork_Click(Publishing& p) {
    Designer& d = p.designer;
    std::optional<std::string> chosen;
    try {
        forms::FileDialogOptions options;
        options.title = "Distribute Survey To";
        options.fileName = d.sdbPath;
        options.filter = "*.sdb";
        chosen = p.host.saveFileDialog(options);
    } catch (const std::exception&) {
        return;
    }
    if (!chosen || chosen->empty()) return;
    p.host.doEvents();
    p.host.setPointer(forms::Pointer::Hourglass);
    std::string folder, base;
    splitName(*chosen, folder, base);
    d.openFile.chosenFolder = folder;
    d.openFile.chosenFileName = base;
    DistributionRun copy(p, CopyKind::Network);
    const bool done = copy.run(0, folder, base);
    p.host.setPointer(forms::Pointer::Default);
    if (!done || copy.pending()) return;
    p.host.msgBox("Survey successfully transferred to\r\n" + *chosen, forms::MsgButtons::OK, forms::MsgIcon::None,
                  "Distribute Survey");
}

void menuMailDrive_Click(Publishing& p, int index) {
    Designer& d = p.designer;
    const std::string root = driveLabel(index);
    if (p.host.msgBox("Insert Blank Formatted\r\nDiskette into Drive  " + root, forms::MsgButtons::OKCancel,
                      forms::MsgIcon::Information, "Generate Mail Diskette") != forms::MsgResult::OK)
        return;
    p.host.doEvents();
    const int32_t current = d.currentQuestion;
    p.host.setPointer(forms::Pointer::Hourglass);
    bool done = false;
    {
        DistributionRun copy(p, CopyKind::Mail);
        done = copy.run(index, "", "QUESTION");
        if (done && !d.openFile.chosenFolder.empty())
            done = copy.step([&] { files::changeFolder(d.openFile.chosenFolder); });
    }
    p.host.setPointer(forms::Pointer::Default);
    if (done)
        p.host.msgBox("Survey successfully transferred\r\n to the Mail Diskette in Drive " + root,
                      forms::MsgButtons::OK, forms::MsgIcon::None, "Mail Diskette");
    // The capacity step read every question into the current question's buffers.
    if (current != 0) getSurveyRecord(d, current);
}

}  // namespace quillmark
