#pragma once
// The real window of one form: a top-level widget with the form's menu bar and a client area in
// which every control has its widget at its twip position. The window follows the model's
// notifications (with the widgets' signals blocked) and hands the user's input to the model.
// When the form unloads, the window lets go of it at once and deletes itself later (it may be
// inside one of its own widgets' signals at that moment).
#include <map>
#include <unordered_map>

#include <QPointer>
#include <QWidget>

#include "platform/forms/forms.h"

class QMenu;
class QMenuBar;
class QAction;
class QKeyEvent;
class QMouseEvent;

namespace forms { class QtHost; }

namespace qtui {

struct MappedKey;

class FormWindow : public QWidget {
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

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void onNotify(const forms::Notification& n);
    void build();
    QWidget* parentWidgetFor(const forms::Control& c) const;
    QWidget* makeWidget(forms::Control& c);
    void makeMenu(forms::Menu& m);
    void connectWidget(forms::Control& c, QWidget* w);
    void sync(forms::Control& c, forms::What what);
    void syncAll(forms::Control& c);
    void syncGeometry(forms::Control& c);
    void syncFont(forms::Control& c);
    void syncColors(forms::Control& c);
    void syncText(forms::Control& c);
    void syncSelection(forms::Control& c);
    void syncValue(forms::Control& c);
    void syncList(forms::Control& c);
    void syncMenu(forms::Menu& m);
    void scheduleListSync(forms::Control& c);
    void flushLists();
    void applyFormGeometry();
    void releaseChildWindows();
    bool hasAccessKey(unsigned char letter) const;
    static bool isCaretKey(const MappedKey& k);   // a usable control of this form takes Alt+letter
    void applyFormFlags();
    void applyWindowState();
    void widgetSelectionToModel(forms::TextBox& t);
    bool acceptsInput(const forms::Control* c) const;
    // Runs a user action on the model, then lets the host collect what it unloaded. The window
    // may be gone afterwards: the caller checks the returned guard.
    template <class F> void userAction(F&& f);

    forms::QtHost& host_;
    forms::Form* form_;
    QPointer<FormWindow> parentWindow_;
    int token_ = 0;
    QMenuBar* menuBar_ = nullptr;
    QWidget* client_ = nullptr;
    std::unordered_map<const forms::Control*, QWidget*> widgets_;
    std::unordered_map<const QObject*, forms::Control*> controls_;
    std::unordered_map<const forms::Control*, QMenu*> menus_;
    std::unordered_map<const forms::Control*, QAction*> actions_;
    std::map<int, forms::Control*> dirtyLists_;   // by control id: lists to rebuild
    bool listFlushQueued_ = false;
    int applying_ = 0;                  // the window changes its own geometry
    int syncing_ = 0;                   // widgets are being set from the model
    bool selectionFromWidget_ = false;  // the model takes a text box's selection from its widget
    bool paintQueued_ = false;
};

}  // namespace qtui
