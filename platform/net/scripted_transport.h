#pragma once
// A transport that plays scripted replies, for headless tests of the windows that drive a
// transfer. Each request takes the next scripted reply; each poll moves it one step: through the
// listed states, then to its end (the reply or the failure). A request without a scripted reply
// fails ("no scripted reply"). The requests are recorded as the transfer passed them on (a body
// sent from a file is recorded as its bytes); a reply to a file is written to it at the end.
//
//   auto script = std::make_unique<net::ScriptedTransport>();
//   net::ScriptedTransport& fake = *script;
//   net::Transfer inet(std::move(script));
//   fake.queueReply(200, record);                 // 1..10, then 12
//   fake.queueFailure({1, 2, 3});                 // 1, 2, 3, then 11
#include <deque>
#include <string>
#include <vector>

#include "platform/net/transport.h"

namespace net {

class ScriptedTransport final : public Transport {
public:
    struct Reply {
        std::vector<int> steps;      // states reached, one per poll (ascending), before the end
        bool fails = false;
        int status = 200;
        std::string body;
        std::string error;
        Failure failure = Failure::Other;   // of a failing reply
    };

    void queue(Reply reply) { replies_.push_back(std::move(reply)); }
    // A reply after the default steps 1, 3, 5, 7 (the transfer fills in the states between).
    void queueReply(int status, std::string body, std::vector<int> steps = {1, 3, 5, 7});
    // A failure after the given states.
    void queueFailure(std::vector<int> steps = {1, 2, 3}, std::string error = "connection refused");

    const std::vector<Request>& requests() const { return requests_; }
    std::size_t pendingReplies() const { return replies_.size(); }
    bool running() const { return running_; }
    int cancels() const { return cancels_; }

    void start(const Request& request) override;
    Progress poll() override;
    void cancel() override;

private:
    std::deque<Reply> replies_;
    std::vector<Request> requests_;
    Reply current_;
    std::size_t step_ = 0;
    int reached_ = 0;
    bool running_ = false;
    int cancels_ = 0;
    int replyFd_ = -1;
};

}  // namespace net
