/*
 * Carries out the bookkeeping that stays the same in every host: where file dialogs open, which
 * forms are loaded, active or modal, what input gets through, and which timers fire. The form
 * lists hold plain pointers, so unregisterForm has to clear a form from all of them when it ends.
 * An unloaded instance passed to retire stays allocated until collectUnloaded finds the activity
 * count at zero. Busy levels both block input and hold timer ticks, and each beginBusy needs its
 * own endBusy.
 */
#include "platform/forms/host.h"

#include <algorithm>

#include "platform/basic/basic.h"
#include "platform/files/files.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/menu.h"
#include "platform/forms/timer.h"

namespace forms {

namespace {
template <class T>
void eraseAll(std::vector<T*>& v, const T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
}  // namespace

// With initialFolder "data", the name "old/x.sdb" gives folder "data/old" and name "x.sdb";
// "/tmp/x.sdb" drops "data" and starts from "/tmp".
FileDialogStart saveDialogStart(const FileDialogOptions& options) {
    FileDialogStart start;
    std::string folder = options.initialFolder;
    start.fileName = options.fileName;
    const auto slash = start.fileName.rfind('/');
    if (slash != std::string::npos) {
        // A slash at position 0 would give an empty part, losing the root and leaving front()
        // nothing to read.
        const std::string part = slash == 0 ? "/" : start.fileName.substr(0, slash);
        folder = part.front() == '/' || folder.empty() ? part : folder + "/" + part;
        start.fileName.erase(0, slash + 1);
    }
    start.folder = files::listingFolder(folder);
    return start;
}

FileDialogStart openDialogStart(const FileDialogOptions& options) {
    return {files::listingFolder(options.initialFolder), {}};
}

MsgResult defaultAnswer(MsgButtons buttons, MsgDefault defaultButton) {
    const bool second = defaultButton == MsgDefault::Second;
    switch (buttons) {
    case MsgButtons::OK: return MsgResult::OK;
    case MsgButtons::OKCancel: return second ? MsgResult::Cancel : MsgResult::OK;
    case MsgButtons::YesNo: return second ? MsgResult::No : MsgResult::Yes;
    case MsgButtons::RetryCancel: return second ? MsgResult::Cancel : MsgResult::Retry;
    }
    // Reached only by a value outside the enumeration.
    return MsgResult::OK;
}

Host::Host() = default;

Host::~Host() { destroyRetired(); }

FrameMetrics Host::frameMetrics(BorderStyle style) const {
    // A borderless form still reports a menu bar height.
    if (style == BorderStyle::None) return {0, 0, 285};
    return {60, 285, 285};
}

bool Host::fontAvailable(std::string_view name) const {
    for (const std::string& f : screenFonts())
        if (basic::equalsNoCase(f, name)) return true;
    return false;
}

// ---- loaded forms ----
void Host::registerForm(Form& f) {
    if (std::find(forms_.begin(), forms_.end(), &f) == forms_.end()) forms_.push_back(&f);
}

void Host::unregisterForm(Form& f) {
    // Its children become windows of their own (they cannot outlive the parent inside it).
    for (Form* g : std::vector<Form*>(forms_))
        if (g != &f && g->parentForm() == &f) g->setParentForm(nullptr);
    eraseAll(forms_, &f);
    eraseAll(activation_, &f);
    eraseAll(modal_, &f);
    if (active_ == &f) active_ = nullptr;
}

void Host::retire(std::unique_ptr<Form> f) {
    if (f) retired_.push_back(std::move(f));
}

void Host::collectUnloaded() {
    if (activity_ != 0 || retired_.empty()) return;
    destroyRetired();
}

void Host::destroyRetired() {
    while (!retired_.empty()) {
        // Forms are destroyed from a local list, so a destructor that retires another form does
        // not alter the vector being cleared; the loop then picks up the newcomer.
        std::vector<std::unique_ptr<Form>> dead;
        dead.swap(retired_);
        dead.clear();
    }
}

void Host::activate(Form& f) {
    if (!f.isLoaded()) return;
    // The order is refreshed even when the form is already active; only a real change goes on to
    // activated().
    eraseAll(activation_, &f);
    activation_.push_back(&f);
    if (active_ == &f) return;
    active_ = &f;
    f.activated();
}

void Host::formGone(Form& f) {
    eraseAll(activation_, &f);
    if (active_ != &f) return;
    active_ = nullptr;
    for (auto it = activation_.rbegin(); it != activation_.rend(); ++it) {
        Form* next = *it;
        if (next->isLoaded() && next->visible()) {
            activate(*next);
            // Must leave at once: activate edits activation_, which invalidates the iterator.
            return;
        }
    }
}

void Host::pushModal(Form& f) { modal_.push_back(&f); }

void Host::popModal(Form& f) {
    for (auto it = modal_.rbegin(); it != modal_.rend(); ++it)
        if (*it == &f) {
            // base() points one past the element, hence the step; only the innermost entry goes.
            modal_.erase(std::next(it).base());
            return;
        }
}

void Host::unloadAll() {
    std::vector<Form*> all(forms_.rbegin(), forms_.rend());
    for (Form* f : all) {
        // An earlier Unload handler may have ended this form too, so the pointer is looked up
        // before it is used.
        if (std::find(forms_.begin(), forms_.end(), f) == forms_.end()) continue;
        if (!f->unload()) f->endInstance();
    }
    collectUnloaded();
}

// ---- busy state ----
void Host::beginBusy(const Control* allowed) {
    // Saves the outer level's control: after beginBusy(A) and beginBusy(nullptr), the first
    // endBusy brings A back.
    busyStack_.push_back(busyAllowed_);
    busyAllowed_ = allowed;
    ++busy_;
}

void Host::endBusy() {
    // An unmatched call does nothing, which also keeps back() off an empty stack.
    if (busy_ == 0) return;
    --busy_;
    busyAllowed_ = busyStack_.back();
    busyStack_.pop_back();
    timersChanged();
}

bool Host::acceptsInput(const Form& form, const Control* control) const {
    if (!form.isLoaded() || !form.visible() || !form.enabled()) return false;
    if (const Form* p = form.parentForm(); p && (!p->isLoaded() || !p->visible() || !p->enabled())) return false;
    if (Form* m = modalForm(); m && m != &form) return false;
    // The null test matters: input to the form itself would otherwise equal a null busyAllowed_
    // and pass.
    if (busy_ > 0 && (control == nullptr || control != busyAllowed_)) return false;
    if (control) {
        if (&control->form() != &form) return false;
        if (control->kind() == ControlKind::Menu) return static_cast<const Menu*>(control)->menuUsable();
        if (!control->isUsable()) return false;
    }
    return true;
}

// ---- timers ----
long long Host::nextTimerDue() const {
    long long best = -1;
    for (Form* f : forms_)
        for (Control* c : f->controls())
            if (c->kind() == ControlKind::Timer) {
                auto* t = static_cast<Timer*>(c);
                if (t->running() && t->due() >= 0 && (best < 0 || t->due() < best)) best = t->due();
            }
    return best;
}

int Host::runDueTimers() {
    if (ticksHeld()) return 0;
    const long long now = tickMs();
    std::vector<Timer*> due;
    for (Form* f : forms_)
        for (Control* c : f->controls())
            if (c->kind() == ControlKind::Timer) {
                auto* t = static_cast<Timer*>(c);
                if (t->running() && t->due() >= 0 && t->due() <= now) due.push_back(t);
            }
    // Timers due at the same tick keep their form and control order.
    std::stable_sort(due.begin(), due.end(), [](Timer* a, Timer* b) { return a->due() < b->due(); });
    int fired = 0;
    enterActivity();   // nothing is destroyed while the list is walked
    try {
        for (Timer* t : due) {
            // A handler that just ran may have started a busy state; the remaining timers stay due
            // for a later call.
            if (ticksHeld()) break;
            if (std::find(forms_.begin(), forms_.end(), &t->form()) == forms_.end()) continue;
            // Earlier handlers can stop or restart a timer: at now 1000, one collected as due at
            // 950 but since moved to 1450 is skipped.
            if (!t->running() || t->due() < 0 || t->due() > now) continue;
            t->fire();
            ++fired;
        }
    } catch (...) {
        // Without this, a throwing handler would leave the count above zero and collectUnloaded
        // would stop freeing forms.
        leaveActivity();
        throw;
    }
    leaveActivity();
    return fired;
}

}  // namespace forms
