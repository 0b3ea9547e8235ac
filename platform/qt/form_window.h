#pragma once
// The real window of one form: a top-level widget with the form's menu bar and a client area in
// which every control has its widget at its twip position, made and kept up to date by the
// control's binding (bindings/). The window does what every form shares: its frame, size and
// place, child forms, menus, keys, focus and the mouse's way to the controls.
// When the form unloads, the window lets go of it at once and deletes itself later (it may be
// inside one of its own widgets' signals at that moment).
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "platform/forms/forms.h"
#include "platform/qt/bindings/control_binding.h"

class QMenu;
class QMenuBar;
class QAction;
class QKeyEvent;
class QMouseEvent;

namespace forms { class QtHost; }

namespace qtui {

class FormWindow : public QWidget, public ControlSite {
public:
    FormWindow(forms::QtHost& host, forms::Form& form);
    ~FormWindow() override;

    forms::Form* form() const { return form_; }
    QWidget* client() const { return client_; }
    QMenuBar* menuBar() const { return menuBar_; }
    QWidget* widgetOf(const forms::Control& c) const;
    // The control whose widget is `o` or holds it (nullptr for the window and its client area).
    forms::Control* controlOf(const QObject* o) const;
    QAction* actionOf(const forms::Menu& m) const;

    // Input routed here by the host's event filter; true = consumed.
    bool keyPress(QObject* receiver, QKeyEvent* e);
    bool shortcutOverride(QObject* receiver, QKeyEvent* e);
    bool mouseEvent(QObject* receiver, QMouseEvent* e);
    void focusIn(QObject* receiver);

    // Lays the window out from the model (size, place, caption, border) and shows it.
    void showFromModel();
    // A child form's window lies inside its parent's client area (not a window of its own).
    bool isChild() const { return parentWindow_ != nullptr; }
    FormWindow* parentWindow() const { return parentWindow_; }
    // Puts the window where the model says: inside the parent form's window or on its own.
    void placeInParent();
    void detach();                     // the form is gone: drop every reference to it

    // ---- ControlSite: what the controls' bindings ask of their window ----
    forms::QtHost& host() const override { return host_; }
    bool attached() const override { return form_ != nullptr; }
    bool userAction(const std::function<void()>& action) override;
    QWidget* parentWidgetFor(const forms::Control& c) const override;
    void listChanged(forms::Control& c, bool now) override;
    bool listPending(const forms::Control* c) const override;
    void widgetMade(forms::Control& c, QWidget* old, QWidget* now) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Which of the form's controls and top-level menus take an access key.
    struct AccessKeyOwners {
        bool control = false;
        bool menu = false;
    };

    void onNotify(const forms::Notification& n);
    void onFormNotify(forms::What what);
    void build();
    ControlBinding* bindingOf(const forms::Control& c) const;
    void makeMenu(forms::Menu& m);
    void syncMenu(forms::Menu& m);
    void flushLists();
    void applyFormGeometry();
    void releaseChildWindows();
    AccessKeyOwners accessKeyOwners(unsigned char letter) const;
    void applyFormFlags();
    void applyWindowState();

    forms::QtHost& host_;
    forms::Form* form_;
    QPointer<FormWindow> parentWindow_;
    int token_ = 0;
    QMenuBar* menuBar_ = nullptr;
    QWidget* client_ = nullptr;
    std::unordered_map<const forms::Control*, std::unique_ptr<ControlBinding>> bindings_;
    // The bindings of a form that has gone: kept (inert) until the window goes, as one of them
    // may be handling its widget's signal at that moment.
    std::vector<std::unique_ptr<ControlBinding>> retired_;
    std::unordered_map<const QObject*, forms::Control*> controls_;
    std::unordered_map<const forms::Control*, QMenu*> menus_;
    std::unordered_map<const forms::Control*, QAction*> actions_;
    std::map<int, forms::Control*> dirtyLists_;   // by control id: lists to fill again
    bool listFlushQueued_ = false;
    int applying_ = 0;                  // the window changes its own geometry
    bool paintQueued_ = false;
};

}  // namespace qtui
