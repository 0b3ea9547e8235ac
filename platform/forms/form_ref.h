#pragma once
// The program's accessor of one form: a member of the program's state object. The first
// reference creates the form and runs its Load handler; unloading ends the instance (the next
// reference creates a fresh one); isLoaded() answers without loading.
//
//   struct Interview {                              // the program's state object
//       forms::Host& host;
//       forms::FormRef<vantrel::formConfirm> formConfirm{host, *this};
//   };
//   state.formConfirm->textBoxName.setText("x");    // loads on first use
//   state.formConfirm->showModal();
//   if (state.formConfirm.isLoaded()) ...
//
// A reference or pointer to the form is invalid after anything that can unload it (a modal
// show, doEvents, a message box, a timer tick): fetch it again through the FormRef. An unloaded
// instance is kept alive, inert, until no handler runs any more, so code still running inside it
// returns safely.
#include <concepts>
#include <functional>
#include <memory>
#include <utility>

#include "platform/forms/form.h"
#include "platform/forms/host.h"

namespace forms {

class FormSlot {
public:
    // The form unloads: the slot gives up the instance (nullptr when it does not hold it).
    virtual std::unique_ptr<Form> release(Form& form) = 0;

protected:
    ~FormSlot() = default;
};

template <class T>
class FormRef final : private FormSlot {
public:
    using Factory = std::function<std::unique_ptr<T>()>;

    explicit FormRef(Factory factory) : factory_(std::move(factory)) {}
    // Creates the form as T(args...) on first reference; the arguments are kept by reference.
    template <class... Args>
        requires std::constructible_from<T, Args&...>
    explicit FormRef(Args&... args)
        : factory_([&args...] { return std::make_unique<T>(args...); }) {}

    FormRef(const FormRef&) = delete;
    FormRef& operator=(const FormRef&) = delete;
    ~FormRef() { destroy(); }

    // The form, created and loaded first when it is not loaded.
    T& get() {
        if (form_) return *form_;
        std::unique_ptr<T> f = factory_();
        T* raw = f.get();
        form_ = std::move(f);
        raw->attachSlot(this);
        raw->load();
        return *raw;
    }
    T& operator*() { return get(); }
    T* operator->() { return &get(); }

    bool isLoaded() const { return form_ != nullptr; }
    T* ifLoaded() const { return form_.get(); }

    // Unload: nothing when not loaded (and nothing is created); false when Unload cancelled.
    bool unload() { return form_ ? form_->unload() : true; }

    // Drops the instance without running its handlers (end of the state object's life).
    void destroy() {
        if (!form_) return;
        form_->detachSlot();
        form_.reset();
    }

private:
    std::unique_ptr<Form> release(Form& form) override {
        if (form_.get() != &form) return nullptr;
        form_->detachSlot();
        return std::unique_ptr<Form>(form_.release());
    }

    Factory factory_;
    std::unique_ptr<T> form_;
};

}  // namespace forms
