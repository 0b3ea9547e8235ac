#include "platform/qt/form_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <exception>
#include <iostream>

#include "platform/basic/basic_error.h"
#include "platform/qt/bindings/binding_registry.h"
#include "platform/qt/key_mapping.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window_title.h"

namespace qtui {

using forms::Control;
using forms::ControlKind;
using forms::What;

// ---------------------------------------------------------------------------------------------
FormWindow::FormWindow(forms::QtHost& host, forms::Form& form)
    : QWidget(nullptr, Qt::Window), host_(host), form_(&form) {
    setObjectName(toQt(form.name()));
    setAttribute(Qt::WA_DeleteOnClose, false);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setAutoFillBackground(true);
    build();
    token_ = form.subscribe([this](const forms::Notification& n) { onNotify(n); });
    applyFormFlags();
    setWindowTitle(toQt(form.caption()));
    keepEmptyTitleEmpty(this);
    QPalette pal = client_->palette();
    pal.setColor(QPalette::Window, host_.qcolor(form.backColor()));
    client_->setPalette(pal);
    applyFormGeometry();
}

FormWindow::~FormWindow() {
    releaseChildWindows();
    if (form_) form_->unsubscribe(token_);
    // The bindings go before the widgets: nothing a widget says while it goes reaches one.
    for (auto& [c, b] : bindings_) b->detach();
    bindings_.clear();
    retired_.clear();
}

// The windows of child forms inside this one go back to being windows of their own: they
// belong to the host, not to this window, and must outlive it.
void FormWindow::releaseChildWindows() {
    std::vector<FormWindow*> children;
    for (QObject* o : client_->children())
        if (auto* w = dynamic_cast<FormWindow*>(o)) children.push_back(w);
    for (FormWindow* child : children) {
        child->hide();
        child->parentWindow_ = nullptr;
        child->setParent(nullptr, Qt::Window);
    }
}

void FormWindow::placeInParent() {
    if (!form_) return;
    FormWindow* want = nullptr;
    if (forms::Form* p = form_->parentForm()) want = host_.ensureWindowOf(*p);
    if (want == parentWindow_ && (want == nullptr || parentWidget() == want->client())) return;
    const bool shown = form_->visible();
    ++applying_;
    parentWindow_ = want;
    if (want) {
        setParent(want->client(), Qt::Widget);
    } else {
        setParent(nullptr, Qt::Window);
        applyFormFlags();
    }
    --applying_;
    applyFormGeometry();
    if (shown) showFromModel();
}

void FormWindow::detach() {
    if (!form_) return;
    form_->unsubscribe(token_);
    form_ = nullptr;
    for (auto& [c, b] : bindings_) {
        b->detach();
        retired_.push_back(std::move(b));
    }
    bindings_.clear();
    controls_.clear();
    menus_.clear();
    actions_.clear();
    dirtyLists_.clear();
}

ControlBinding* FormWindow::bindingOf(const Control& c) const {
    auto it = bindings_.find(&c);
    return it == bindings_.end() ? nullptr : it->second.get();
}

QWidget* FormWindow::widgetOf(const Control& c) const {
    ControlBinding* b = bindingOf(c);
    return b ? b->widget() : nullptr;
}

Control* FormWindow::controlOf(const QObject* o) const {
    for (; o && o != this && o != client_; o = o->parent()) {
        auto it = controls_.find(o);
        if (it != controls_.end()) return it->second;
    }
    return nullptr;
}

QAction* FormWindow::actionOf(const forms::Menu& m) const {
    auto it = actions_.find(&m);
    return it == actions_.end() ? nullptr : it->second;
}

bool FormWindow::userAction(const std::function<void()>& action) {
    QPointer<FormWindow> self(this);
    forms::QtHost& host = host_;   // the window may be gone when the action returns
    host.beginInput();
    host.enterFormInput(form_);
    try {
        action();
    } catch (const basic::BasicError& e) {
        std::cerr << "run-time error " << e.number() << ": " << e.what() << "\n";
        host.msgBox("Run-time error '" + std::to_string(e.number()) + "':\r\n\r\n" + e.what(),
                    forms::MsgButtons::OK, forms::MsgIcon::Critical, "Error");
    } catch (const std::exception& e) {
        std::cerr << "error in an event handler: " << e.what() << "\n";
        host.msgBox(e.what(), forms::MsgButtons::OK, forms::MsgIcon::Critical, "Error");
    }
    host.leaveFormInput();
    host.afterInput();
    host.endInput();
    return self && form_;
}

// ---- building ---------------------------------------------------------------------------------
void FormWindow::build() {
    for (Control* c : form_->controls()) {
        if (c->kind() == ControlKind::Menu) {
            makeMenu(static_cast<forms::Menu&>(*c));
            continue;
        }
        std::unique_ptr<ControlBinding> b = makeBinding(*this, *c);
        if (!b) continue;   // no widget of its own (a timer)
        ControlBinding& binding = *b;
        bindings_[c] = std::move(b);
        binding.create(parentWidgetFor(*c));
    }
}

QWidget* FormWindow::parentWidgetFor(const Control& c) const {
    if (c.container())
        if (QWidget* w = widgetOf(*c.container())) return w;
    return client_;
}

void FormWindow::widgetMade(Control& c, QWidget* old, QWidget* now) {
    if (old) controls_.erase(old);
    controls_[now] = &c;
}

void FormWindow::makeMenu(forms::Menu& m) {
    forms::Menu* parent = m.parentMenu();
    const bool hasItems = !m.items().empty();
    auto clickOnShow = [this, &m](QMenu* menu) {
        connect(menu, &QMenu::aboutToShow, this, [this, &m] {
            if (form_) userAction([&] { m.click(); });
        });
    };
    if (!parent) {
        if (!menuBar_) {
            menuBar_ = new QMenuBar(this);
            menuBar_->setNativeMenuBar(false);
        }
        auto* menu = new QMenu(this);
        menuBar_->addMenu(menu);
        menus_[&m] = menu;
        actions_[&m] = menu->menuAction();
        clickOnShow(menu);
    } else {
        QMenu* owner = menus_.count(parent) ? menus_[parent] : nullptr;
        if (!owner) return;
        if (hasItems) {
            auto* sub = new QMenu(owner);
            owner->addMenu(sub);
            menus_[&m] = sub;
            actions_[&m] = sub->menuAction();
            clickOnShow(sub);
        } else {
            QAction* a = owner->addAction(QString());
            actions_[&m] = a;
            connect(a, &QAction::triggered, this, [this, a, &m] {
                // Qt toggles a checked item when it is chosen; the check mark is the program's alone.
                {
                    QSignalBlocker keep(a);
                    a->setChecked(m.checked());
                }
                if (form_) userAction([&] { m.click(); });
            });
        }
    }
    syncMenu(m);
}

// ---- model → widgets --------------------------------------------------------------------------
void FormWindow::onNotify(const forms::Notification& n) {
    if (!form_) return;
    if (!n.control) {
        onFormNotify(n.what);
        return;
    }
    Control& c = *n.control;
    if (c.kind() == ControlKind::Menu) {
        syncMenu(static_cast<forms::Menu&>(c));
        return;
    }
    if (ControlBinding* b = bindingOf(c)) b->sync(n.what);
}

void FormWindow::onFormNotify(What what) {
    switch (what) {
    case What::Caption: setWindowTitle(toQt(form_->caption())); break;
    case What::Geometry: applyFormGeometry(); break;
    case What::Appearance:
        applyFormFlags();
        applyFormGeometry();
        break;
    case What::WindowState: applyWindowState(); break;
    case What::Enabled: client_->setEnabled(form_->enabled()); break;
    case What::BackColor: {
        QPalette pal = client_->palette();
        pal.setColor(QPalette::Window, host_.qcolor(form_->backColor()));
        client_->setPalette(pal);
        break;
    }
    case What::Hidden: {
        ++applying_;
        hide();
        --applying_;
        break;
    }
    case What::Unloaded: {
        forms::Form* f = form_;
        detach();
        ++applying_;
        hide();
        --applying_;
        host_.windowGone(*f);
        deleteLater();
        break;
    }
    case What::Container: placeInParent(); break;
    case What::Activated:
        host_.windowActivated(*form_);
        if (isVisible() && !isChild() && !isActiveWindow()) {
            raise();
            activateWindow();
        }
        break;
    default: break;
    }
}

// A list is filled once the model's current changes are done (many items are added one by one),
// or at once when the whole control is set from the model.
void FormWindow::listChanged(Control& c, bool now) {
    dirtyLists_[c.id()] = &c;
    if (now) {
        flushLists();
        return;
    }
    if (listFlushQueued_) return;
    listFlushQueued_ = true;
    QTimer::singleShot(0, this, [this] { flushLists(); });
}

bool FormWindow::listPending(const Control* c) const {
    return c ? dirtyLists_.count(c->id()) != 0 : !dirtyLists_.empty();
}

void FormWindow::flushLists() {
    listFlushQueued_ = false;
    if (!form_) return;
    auto dirty = std::move(dirtyLists_);
    dirtyLists_.clear();
    for (auto& [id, c] : dirty)
        if (ControlBinding* b = bindingOf(*c)) b->syncList();
}

void FormWindow::syncMenu(forms::Menu& m) {
    QAction* a = actionOf(m);
    if (!a) return;
    QSignalBlocker b(a);
    if (m.isSeparator()) {
        a->setSeparator(true);
    } else {
        a->setSeparator(false);
        a->setText(toQt(m.caption()));
    }
    a->setVisible(m.visible());
    a->setEnabled(m.enabled());
    a->setCheckable(m.checked());
    a->setChecked(m.checked());
    if (!m.parentMenu() && menuBar_) {
        // The menu bar's height belongs to the form's frame only while a top-level menu shows.
        applyFormGeometry();
    }
}

// ---- the window -------------------------------------------------------------------------------
void FormWindow::applyFormFlags() {
    if (!form_ || isChild()) return;
    Qt::WindowFlags f;
    const bool box = form_->controlBox();
    switch (form_->borderStyle()) {
    case forms::BorderStyle::None: f = Qt::Window | Qt::FramelessWindowHint; break;
    case forms::BorderStyle::FixedDialog:
        f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (box) f |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
        break;
    case forms::BorderStyle::FixedSingle:
        f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint;
        if (box) f |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
        break;
    case forms::BorderStyle::Sizable:
        f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
            (form_->maxButton() ? Qt::WindowMinMaxButtonsHint : Qt::WindowMinimizeButtonHint);
        if (box) f |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
        break;
    }
    if (f == windowFlags()) return;
    const bool shown = isVisible();
    ++applying_;
    setWindowFlags(f);
    if (shown) show();
    --applying_;
}

void FormWindow::applyFormGeometry() {
    if (!form_) return;
    const double tpp = host_.twipsPerPixel();
    bool menus = false;
    for (forms::Menu* m : form_->menuBar())
        if (m->visible()) menus = true;
    const int mb = (menuBar_ && menus) ? menuBar_->sizeHint().height() : 0;
    const int cw = static_cast<int>(std::lround(form_->scaleWidth() / tpp));
    const int ch = static_cast<int>(std::lround(form_->scaleHeight() / tpp));
    ++applying_;
    if (isChild()) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(cw, ch + mb);
    } else if (form_->borderStyle() == forms::BorderStyle::Sizable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(cw, ch + mb);
    } else {
        setFixedSize(cw, ch + mb);
    }
    move(static_cast<int>(std::lround(form_->left() / tpp)), static_cast<int>(std::lround(form_->top() / tpp)));
    if (menuBar_) {
        menuBar_->setVisible(menus);
        menuBar_->setGeometry(0, 0, cw, mb);
    }
    client_->setGeometry(0, mb, cw, ch);
    --applying_;
}

void FormWindow::applyWindowState() {
    if (!form_ || !isVisible()) return;
    ++applying_;
    switch (form_->windowState()) {
    case forms::WindowState::Normal: showNormal(); break;
    case forms::WindowState::Minimized: showMinimized(); break;
    case forms::WindowState::Maximized: showMaximized(); break;
    }
    --applying_;
}

void FormWindow::showFromModel() {
    if (!form_) return;
    flushLists();
    // A window that shows already is not raised again: a progress window shown at every step
    // must not pull itself (or its owner) to the front each time.
    const bool wasShown = isVisible();
    ++applying_;
    if (!isChild()) setWindowModality(form_->isModal() ? Qt::ApplicationModal : Qt::NonModal);
    // A window belongs to the window that opened it, so that the window manager keeps it above
    // that window (without an owner a modal window would belong to a hidden helper window and
    // could drop behind the window it blocks).
    if (!isChild() && !wasShown) host_.adoptByOwner(*form_);
    applyFormGeometry();
    if (isChild()) {
        show();
        raise();   // over the parent's own controls
    } else if (!wasShown) {
        show();
        raise();
        activateWindow();
    }
    --applying_;
    applyWindowState();
    if (Control* c = form_->activeControl())
        if (QWidget* w = widgetOf(*c)) {
            SyncScope s(*this, w);
            w->setFocus(Qt::OtherFocusReason);
        }
}

void FormWindow::closeEvent(QCloseEvent* e) {
    e->ignore();   // the model decides: its Unload handler may cancel
    if (!form_) return;
    userAction([&] { form_->closeBox(); });
}

void FormWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int mb = (menuBar_ && menuBar_->isVisibleTo(this)) ? menuBar_->height() : 0;
    if (menuBar_) menuBar_->setGeometry(0, 0, width(), mb);
    client_->setGeometry(0, mb, width(), height() - mb);
    if (applying_ || !form_ || !e->spontaneous() || !isVisible()) return;
    // The user dragged the border: the model hears of it (and may snap back).
    const double tpp = host_.twipsPerPixel();
    const forms::FrameMetrics fm = host_.frameMetrics(form_->borderStyle());
    const double w = width() * tpp + 2 * fm.border;
    const double h = (height() - mb) * tpp + 2 * fm.border + fm.caption + (mb ? fm.menuBar : 0);
    userAction([&] { form_->userResize(w, h); });
}

void FormWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    if (applying_ || !form_ || !e->spontaneous() || !isVisible()) return;
    const double tpp = host_.twipsPerPixel();
    ++applying_;
    form_->move(pos().x() * tpp, pos().y() * tpp);
    --applying_;
}

void FormWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (!form_) return;
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && form_->visible()) {
        // A click on a window that a modal window blocks brings the modal window back to the
        // front: it never stays hidden behind the window it belongs to.
        forms::Form* modal = host_.modalForm();
        FormWindow* modalWindow = modal && modal != form_ ? host_.windowOf(*modal) : nullptr;
        // A window that belongs to the modal window (its progress window, say) stays in front.
        bool ownedByModal = false;
        if (modalWindow)
            for (QWindow* w = windowHandle(); w && !ownedByModal; w = w->transientParent())
                ownedByModal = w == modalWindow->window()->windowHandle();
        if (modalWindow && !ownedByModal && modalWindow->isVisible() && modalWindow->window() != window()) {
            QPointer<FormWindow> target = modalWindow;
            QTimer::singleShot(0, this, [target] {
                if (!target || !target->isVisible()) return;
                target->window()->raise();
                target->window()->activateWindow();
            });
            return;
        }
        userAction([&] { host_.activate(*form_); });
    } else if (e->type() == QEvent::WindowStateChange && !applying_ && form_->visible()) {
        forms::WindowState s = forms::WindowState::Normal;
        if (windowState() & Qt::WindowMinimized) s = forms::WindowState::Minimized;
        else if (windowState() & Qt::WindowMaximized) s = forms::WindowState::Maximized;
        if (s != form_->windowState()) userAction([&] { form_->userSetWindowState(s); });
    }
}

void FormWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (paintQueued_) return;
    paintQueued_ = true;
    // The form's Paint (and its first-paint hook) runs once the window shows.
    QTimer::singleShot(0, this, [this] {
        paintQueued_ = false;
        if (form_ && form_->visible()) userAction([&] { form_->paint(); });
    });
}

// ---- input ------------------------------------------------------------------------------------
FormWindow::AccessKeyOwners FormWindow::accessKeyOwners(unsigned char letter) const {
    AccessKeyOwners owners;
    if (!form_) return owners;
    for (Control* c : form_->controls())
        if (c->kind() != ControlKind::Menu && mnemonicKey(c->mnemonicCaption()) == letter && c->acceptsInput())
            owners.control = true;
    for (forms::Menu* m : form_->menuBar())
        if (mnemonicKey(m->caption()) == letter && m->acceptsInput()) owners.menu = true;
    return owners;
}

namespace {
// The letter or digit of an Alt key (0 when the key is none).
unsigned char altLetter(const QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier)) return 0;
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<unsigned char>('A' + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<unsigned char>('0' + (k - Qt::Key_0));
    return 0;
}
}  // namespace

bool FormWindow::shortcutOverride(QObject* receiver, QKeyEvent* e) {
    if (!form_) return false;
    const unsigned char letter = altLetter(e);
    if (letter) {
        const AccessKeyOwners owners = accessKeyOwners(letter);
        // A child form's access key that none of its controls has is the parent's (its menus).
        if (parentWindow_ && !owners.control && !owners.menu) return parentWindow_->shortcutOverride(receiver, e);
        // A menu's access key opens its drop-down as the menu bar does it (Click first).
        if (menuBar_ && menuBar_->isVisible() && owners.menu && !owners.control) return false;
    }
    e->accept();   // every other key reaches the form as a key press, never as a Qt shortcut
    return true;
}

bool FormWindow::keyPress(QObject* receiver, QKeyEvent* e) {
    if (!form_) return true;
    if (const unsigned char letter = altLetter(e); letter && parentWindow_) {
        const AccessKeyOwners owners = accessKeyOwners(letter);
        if (!owners.control && !owners.menu) return parentWindow_->keyPress(receiver, e);
    }
    const MappedKey k = mapKey(e->key(), e->modifiers(), e->text());
    if (k.keyCode == 0 && k.keyAscii < 0) return true;
    // The model moves the focus on Tab; as after Qt's own Tab, the window then marks the focused
    // control.
    if (k.keyCode == forms::key::Tab && !window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        // A Tab that leaves the focus where it is (the only control that takes it) moves nothing
        // that would be drawn again: the focused control is drawn again now, with its mark.
        if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() == window())
            focused->update();
    }
    Control* target = form_->activeControl();
    if (Control* r = controlOf(receiver); r && r != target && r->canTakeFocus()) {
        r->setFocus();
        if (!form_) return true;
        target = form_->activeControl();
    }
    if (target && !target->isUsable()) target = nullptr;
    // The model raises KeyDown and KeyPress first; then the control's widget may have the key too
    // (a text box's caret keys, unless a handler ended the key: the model learns the new
    // selection from the widget).
    const ControlBinding* binding = target ? bindingOf(*target) : nullptr;
    const KeyRole role = binding ? binding->keyRole(k) : KeyRole::Model;
    const bool editingKey = role == KeyRole::Editing;
    bool actionDue = false;
    const bool still = userAction([&] {
        form_->deliverKey(target, k.keyCode, k.shiftMask, k.keyAscii, editingKey ? &actionDue : nullptr);
    });
    if (!still) return true;
    if (editingKey) return !actionDue;
    return role != KeyRole::Widget;
}

bool FormWindow::mouseEvent(QObject* receiver, QMouseEvent* e) {
    if (!form_) return false;
    Control* c = controlOf(receiver);
    ControlBinding* b = c ? bindingOf(*c) : nullptr;
    return b && b->mouseEvent(receiver, e);
}

void FormWindow::focusIn(QObject* receiver) {
    if (!form_ || syncing) return;
    Control* c = controlOf(receiver);
    if (!c || form_->activeControl() == c) return;
    if (QApplication::focusWidget() == nullptr) return;
    if (c->canTakeFocus()) {
        userAction([&] { c->setFocus(); });
    } else if (Control* a = form_->activeControl()) {
        if (QWidget* w = widgetOf(*a)) {
            SyncScope s(*this, w);
            w->setFocus(Qt::OtherFocusReason);
        }
    }
}

}  // namespace qtui
