#pragma once
// An event slot of a control: holds the program's handler, either plain (`[this]{ ... }`) or
// with the control-array index first (`[this](int index){ ... }`). Control arrays carry the same
// slots; an element without its own handler raises the array's handler with its index.
#include <concepts>
#include <cstddef>
#include <functional>
#include <utility>

namespace forms {

template <class... A>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class F>
        requires std::invocable<F&, A...> && (!std::invocable<F&, int, A...>)
    Event& operator=(F&& f) {
        plain_ = std::forward<F>(f);
        indexed_ = nullptr;
        return *this;
    }
    template <class F>
        requires std::invocable<F&, int, A...>
    Event& operator=(F&& f) {
        indexed_ = std::forward<F>(f);
        plain_ = nullptr;
        return *this;
    }
    Event& operator=(std::nullptr_t) {
        plain_ = nullptr;
        indexed_ = nullptr;
        return *this;
    }

    explicit operator bool() const { return plain_ || indexed_; }

    template <class... B>
    void invoke(int index, B&&... args) const {
        if (indexed_)
            indexed_(index, std::forward<B>(args)...);
        else if (plain_)
            plain_(std::forward<B>(args)...);
    }

private:
    std::function<void(A...)> plain_;
    std::function<void(int, A...)> indexed_;
};

}  // namespace forms
