#pragma once
// The person at a benchmark's headless host: answers the boxes a program shows while it works, as
// an operator at the machine would, and counts them. And the guard around one run of a bench, so
// that an exception escaping the work is reported with what was done so far instead of ending the
// process through std::terminate.
//
//   RunReport report;                      // may live in memory shared with a parent process
//   BenchHost host(report.boxes);
//   runGuarded(report, [&] { ...; ++report.appended; });
//   std::printf("%s\n", describeRun(report, wanted).c_str());
#include <functional>
#include <string>

#include "platform/forms/host.h"
#include "platform/testing/test_host.h"

namespace bench {

// The boxes one run was shown. Plain data, so that it can live in memory shared between processes.
struct BoxCounts {
    int lockedRecord = 0;           // the record reader's Yes/No question, answered Yes
    int fileError = 0;              // the file-error box (Retry/Cancel), answered Retry
    int gaveUp = 0;                 // retry questions answered No or Cancel once patience ran out
    int unexpected = 0;             // any other box
    char firstUnexpected[160] = {}; // the text of the first of those
};

// The record reader's question after its silent tries (Yes tries again, No gives up).
inline constexpr const char* LockedRecordQuestion = "Shall I try to access it again?";

// Answers as an operator who waits for other users' locks to go: Yes to the record reader's
// question, Retry to the file-error box, until `patience` such answers have been given in the run;
// from then on No and Cancel (a lock that never goes is a fault to report, not to wait for). Any
// other box is no part of the work measured: it gets the answer that changes nothing (No, Cancel,
// OK) and is counted as unexpected. Every answer is one of the box's own buttons.
class BenchOperator {
public:
    static constexpr int DefaultPatience = 500;
    explicit BenchOperator(BoxCounts& counts, int patience = DefaultPatience);
    forms::MsgResult answer(forms::MsgButtons buttons, const std::string& text);

private:
    BoxCounts& counts_;
    int patience_;
};

// The headless host of a bench: real pauses between retries (other processes hold real locks) and
// every box answered by a BenchOperator that counts into `counts`.
class BenchHost : public forms::TestHost {
public:
    explicit BenchHost(BoxCounts& counts, int patience = BenchOperator::DefaultPatience);
    void sleepMs(int ms) override;

private:
    BenchOperator operator_;
};

// What one run did, written as it goes so that it is known however the run ended. Plain data.
struct RunReport {
    int appended = 0;
    BoxCounts boxes;
    bool finished = false;     // the work returned
    char failure[200] = {};    // what ended the work early
};

// Runs `work`. An exception escaping it ends the work and its text goes into report.failure.
// Answers whether the work returned.
bool runGuarded(RunReport& report, const std::function<void()>& work);

// Whether the run returned with `wanted` appended, without a failure, a give-up or a box it did
// not expect. Retry questions answered are no fault: other users' locks are part of the work.
bool runClean(const RunReport& report, int wanted);

// One line for the bench's output: what was appended and how often the run was asked.
std::string describeRun(const RunReport& report, int wanted);

}  // namespace bench
