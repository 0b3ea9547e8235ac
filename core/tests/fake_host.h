#pragma once
// The scripted test host with the answers of the core tests: message boxes are recorded and
// answered from a queue (or by a default answer); pauses are counted and by default not slept.
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/test_host.h"

namespace core_test {

struct ShownBox {
    std::string text;
    forms::MsgButtons buttons;
    forms::MsgIcon icon;
    std::string title;
};

class FakeHost : public forms::TestHost {
public:
    std::vector<ShownBox> boxes;
    std::deque<forms::MsgResult> answers;         // next answers; when empty: defaultAnswer
    forms::MsgResult defaultAnswer = forms::MsgResult::Cancel;
    // With the queue empty, every question that offers to try again is answered so that it is:
    // Yes to a Yes/No question, Retry to a Retry/Cancel box (other boxes get defaultAnswer).
    bool keepTrying = false;
    int sleeps = 0;
    bool realSleep = false;                       // for other processes holding a real lock
    std::function<void()> onSleep;               // runs at each pause (what happens while a retry waits)

    FakeHost() {
        setNow(forms::DateTime{2024, 3, 7, 14, 5, 9});
        setMsgBoxScript([this](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
            boxes.push_back({box.text, box.buttons, box.icon, box.title});
            if (box.buttons == forms::MsgButtons::OK) {   // a message: only OK closes it
                if (!answers.empty() && answers.front() == forms::MsgResult::OK) answers.pop_front();
                return forms::MsgResult::OK;
            }
            if (answers.empty()) {
                if (keepTrying && box.buttons == forms::MsgButtons::YesNo) return forms::MsgResult::Yes;
                if (keepTrying && box.buttons == forms::MsgButtons::RetryCancel) return forms::MsgResult::Retry;
                return defaultAnswer;
            }
            const auto a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    void sleepMs(int ms) override {
        ++sleeps;
        if (onSleep) onSleep();
        if (realSleep) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        } else {
            forms::TestHost::sleepMs(ms);
        }
    }
};

}  // namespace core_test
