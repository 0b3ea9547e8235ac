/*
 * Plays replies queued beforehand in place of a network transfer. start() records the request and
 * takes the front reply; each poll() then reports one of its steps, and after the last step its
 * end. Replies must be queued before the start() that uses them. Once the end has been delivered,
 * another poll() reports a failure until the next start().
 */
#include "platform/net/scripted_transport.h"

#include <unistd.h>

#include <algorithm>

namespace net {

void ScriptedTransport::queueReply(int status, std::string body, std::vector<int> steps) {
    Reply r;
    r.steps = std::move(steps);
    r.status = status;
    r.body = std::move(body);
    queue(std::move(r));
}

void ScriptedTransport::queueFailure(std::vector<int> steps, std::string error) {
    Reply r;
    r.steps = std::move(steps);
    r.fails = true;
    r.status = 0;
    r.error = std::move(error);
    queue(std::move(r));
}

void ScriptedTransport::start(const Request& request) {
    requests_.push_back(request);
    // Refers to the recorded copy, so the caller's request stays as it was.
    Request& seen = requests_.back();
    if (request.bodyFd >= 0) {
        // A file body is recorded as the bytes it held.
        seen.body.assign(static_cast<std::size_t>(request.bodySize), '\0');
        ssize_t n = ::pread(request.bodyFd, seen.body.data(), seen.body.size(), 0);
        // Cut to the bytes really read; a failed read leaves an empty body.
        seen.body.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    replyFd_ = request.replyFd;
    if (replies_.empty()) {
        current_ = Reply{};
        current_.fails = true;
        current_.error = "no scripted reply";
    } else {
        current_ = std::move(replies_.front());
        replies_.pop_front();
    }
    step_ = 0;
    reached_ = 0;
    running_ = true;
}

Progress ScriptedTransport::poll() {
    Progress p;
    if (!running_) {
        p.finished = true;
        p.failed = true;
        p.error = "no request";
        return p;
    }
    if (step_ < current_.steps.size()) {
        // Steps given out of order never lower the state: {3, 1} is reported as 3, 3.
        reached_ = std::max(reached_, current_.steps[step_++]);
        p.reached = reached_;
        return p;
    }
    running_ = false;
    p.reached = reached_;
    p.finished = true;
    p.failed = current_.fails;
    p.status = current_.status;
    if (current_.fails) {
        p.error = current_.error;
        p.failure = current_.failure;
    } else if (replyFd_ >= 0) {
        p.received = current_.body.size();
        // A short write also counts as a failure, though p.status keeps the scripted value.
        if (::pwrite(replyFd_, current_.body.data(), current_.body.size(), 0) !=
            static_cast<ssize_t>(current_.body.size())) {
            p.failed = true;
            p.error = "the reply cannot be written to its file";
        }
    } else {
        p.body = current_.body;
        p.received = current_.body.size();
    }
    return p;
}

void ScriptedTransport::cancel() {
    // Counts only cancels that stop a running request, not those after its end.
    if (running_) ++cancels_;
    running_ = false;
}

}  // namespace net
