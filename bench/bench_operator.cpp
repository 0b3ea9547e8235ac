/*
 * Answers the message boxes of a bench run and records how the run went. A box reaches the script
 * set by BenchHost, which hands it to BenchOperator; that picks a button and counts it in the
 * BoxCounts of the run's report. runGuarded() adds how the work ended, and runClean() and
 * describeRun() then judge and word the same report. Texts are kept in fixed buffers, so a report
 * holds no pointers and can be read from another process.
 */
#include "bench/bench_operator.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <optional>
#include <thread>

namespace bench {

namespace {

// Copies `text` into a fixed buffer, cut to fit and always ended.
template <std::size_t N>
void keep(char (&buffer)[N], const std::string& text) {
    // Leaves room for the closing zero: a buffer of 160 keeps at most 159 characters.
    const std::size_t n = std::min(text.size(), N - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

std::string times(int n) { return std::to_string(n) + (n == 1 ? " time" : " times"); }

}  // namespace

BenchOperator::BenchOperator(BoxCounts& counts, int patience) : counts_(counts), patience_(patience) {}

forms::MsgResult BenchOperator::answer(forms::MsgButtons buttons, const std::string& text) {
    using forms::MsgButtons;
    using forms::MsgResult;
    const bool lockQuestion = buttons == MsgButtons::YesNo && text == LockedRecordQuestion;
    const bool fileError = buttons == MsgButtons::RetryCancel;
    if (lockQuestion || fileError) {
        // Both kinds of question draw on one patience: with 500, the 501st gets No or Cancel,
        // whichever kind came before. The counts live in the report, so they last as long as it
        // does.
        if (counts_.lockedRecord + counts_.fileError >= patience_) {
            ++counts_.gaveUp;
            return lockQuestion ? MsgResult::No : MsgResult::Cancel;
        }
        ++(lockQuestion ? counts_.lockedRecord : counts_.fileError);
        return lockQuestion ? MsgResult::Yes : MsgResult::Retry;
    }
    // The count is tested before it goes up, so only the first unexpected text is kept.
    if (counts_.unexpected++ == 0) keep(counts_.firstUnexpected, text);
    switch (buttons) {
    case MsgButtons::OK: return MsgResult::OK;
    case MsgButtons::YesNo: return MsgResult::No;
    default: return MsgResult::Cancel;
    }
}

BenchHost::BenchHost(BoxCounts& counts, int patience) : operator_(counts, patience) {
    // The script holds `this`, so the host must stay where it was built.
    setMsgBoxScript([this](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        return operator_.answer(box.buttons, box.text);
    });
}

void BenchHost::sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool runGuarded(RunReport& report, const std::function<void()>& work) {
    try {
        work();
        // Reached only when the work returns; after an exception it stays false and `failure` says
        // why.
        report.finished = true;
    } catch (const std::exception& e) {
        keep(report.failure, e.what());
    } catch (...) {
        keep(report.failure, "an exception of no known type");
    }
    return report.finished;
}

bool runClean(const RunReport& report, int wanted) {
    return report.finished && report.failure[0] == '\0' && report.appended == wanted && report.boxes.gaveUp == 0 &&
           report.boxes.unexpected == 0;
}

std::string describeRun(const RunReport& report, int wanted) {
    const BoxCounts& b = report.boxes;
    std::string line = std::to_string(report.appended) + " of " + std::to_string(wanted) + " appended; asked \"" +
                       LockedRecordQuestion + "\" " + times(b.lockedRecord) + " (Yes), a file error " +
                       times(b.fileError) + " (Retry)";
    if (b.gaveUp != 0) line += "; gave up " + times(b.gaveUp) + " when patience ran out";
    if (b.unexpected != 0)
        line += "; " + std::to_string(b.unexpected) + " unexpected box(es), the first \"" + b.firstUnexpected + "\"";
    // A run with neither a failure text nor `finished` was cut off outside the guard, as when its
    // process was killed.
    if (report.failure[0] != '\0') line += "; stopped by \"" + std::string(report.failure) + "\"";
    else if (!report.finished) line += "; ended without finishing";
    return line;
}

}  // namespace bench
