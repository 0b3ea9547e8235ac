/*
 * Works out how many respondents a drive can hold and lets the user settle on a limit.
 * chooseMailRespondentLimit divides the drive's free bytes by the per-respondent estimate, shows
 * both with the result in formMailDisk, and stores the scroll bar's value in mailRespondentLimit.
 * The estimate starts at 50 bytes and grows question by question.
 */
#include "quillmark/publishing/mail_capacity.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "quillmark/publishing/form_mail_disk.h"
#include "quillmark/store/record_layer.h"

namespace quillmark {

namespace {

// Nearest whole number, a half to the even number.
int64_t roundHalfEven(double v) {
    // nearbyint follows the thread's current rounding mode, so the mode is set for this one call
    // and then put back for other code.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(saved);
    return static_cast<int64_t>(r);
}

}  // namespace

int32_t diskFreeBytes(Publishing& p, const std::string& root) {
    const unsigned long long bytes = p.freeSpace ? p.freeSpace(root) : 0;
    // The minimum is taken in 64 bits before the cast; a larger drive reports 2147483647 instead
    // of turning negative.
    return static_cast<int32_t>(std::min<unsigned long long>(bytes, INT32_MAX));
}

int64_t addQuestionEstimate(int64_t bytes, int16_t questionType, int16_t answerCount, int16_t fieldLength) {
    switch (questionType) {
        case core::singleChoice:
        case core::multipleChoice:
            bytes += 8;
            // Half the field length is added in floating point and rounded to even: 50 bytes with
            // a field length of 5 go to 58, then 60.5, which gives 60.
            if (fieldLength > 0) bytes = roundHalfEven(static_cast<double>(bytes) + fieldLength / 2.0);
            return bytes;
        case core::ranking:
            return bytes + 8 + 2 * static_cast<int64_t>(answerCount);
        case core::multiField:
            return bytes + 8 + static_cast<int64_t>(answerCount) * fieldLength;
        case core::openEnded:
            return roundHalfEven(static_cast<double>(bytes) + 8 + answerCount / 2.0);
        default:
            // Instructions, rating scales and sliders (and any type below them) take 8 bytes;
            // dual scales and anything above add nothing.
            return questionType < core::ranking ? bytes + 8 : bytes;
    }
}

RespondentEstimate estimateBytesPerRespondent(Designer& d) {
    RespondentEstimate e;
    for (int q = 1; q <= d.surveyHeader.questionCount; ++q) {
        getSurveyRecord(d, q);
        const auto& r = d.questionRecord();
        e.bytesPerRespondent = addQuestionEstimate(e.bytesPerRespondent, r.questionType, r.answerCount, r.fieldLength);
        if (r.questionType == core::openEnded) ++e.openEndedCount;
    }
    return e;
}

void chooseMailRespondentLimit(Publishing& p, const std::string& root) {
    const int32_t freeBytes = diskFreeBytes(p, root);
    const RespondentEstimate e = estimateBytesPerRespondent(p.designer);
    // Whole respondents only: 700000 free bytes at 60 each give 11666.
    const int64_t respondents = freeBytes / e.bytesPerRespondent;
    auto& dialog = p.formMailDisk.get();
    dialog.labelFreeBytes.setCaption(std::to_string(freeBytes));
    dialog.labelRequireBytes.setCaption(std::to_string(e.bytesPerRespondent));
    dialog.labelMaxRespond.setCaption(std::to_string(respondents));
    dialog.labelOEcount.setCaption(std::to_string(e.openEndedCount));
    // The cap of 32000 keeps this end of the range within int16_t, to which the scroll value is
    // cast.
    dialog.scrollMaxRespondents.setMin(static_cast<int>(std::min<int64_t>(respondents, 32000)));
    p.mailRespondentLimit = static_cast<int16_t>(dialog.scrollMaxRespondents.value());
    p.host.setPointer(forms::Pointer::Default);
    dialog.showModal();
    p.host.doEvents();
    // If the dialog was unloaded while it was shown, the value read before showing it stands.
    if (p.formMailDisk.isLoaded()) p.mailRespondentLimit = static_cast<int16_t>(p.formMailDisk->scrollMaxRespondents.value());
}

}  // namespace quillmark
