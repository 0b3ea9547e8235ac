#pragma once
// One control's widget in a form window. A binding knows one control kind (or a family of kinds
// that share a widget): how to create the widget, how the widget's signals reach the model, and
// how the model's state shows on the widget. The window keeps one binding per control and hands
// it the model's notifications; what every kind shares (place, size, font, colours, visibility,
// focus) is done here once.
//
// Adding a control kind: a binding of its own under bindings/ and its line in the registry
// (binding_registry.cpp).
#include <functional>

#include <QObject>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <QPointer>
#include <QSignalBlocker>

#include "platform/forms/forms.h"

class QColor;
class QFont;
class QMouseEvent;

namespace forms { class QtHost; }

namespace qtui {

struct MappedKey;

// What a binding may ask of the window its control lives in.
class ControlSite {
public:
    virtual forms::QtHost& host() const = 0;
    // The window still belongs to its form (false once the form has unloaded).
    virtual bool attached() const = 0;
    // Runs a user action on the model; a run-time error shows as the program's error message.
    // False when the window or its form went during the action: the caller then stops at once.
    virtual bool userAction(const std::function<void()>& action) = 0;
    // The widget a control lies in: its frame's widget, or the window's client area.
    virtual QWidget* parentWidgetFor(const forms::Control& c) const = 0;
    // The control's list items changed: its widget is filled again once the model's changes are
    // done (or at once).
    virtual void listChanged(forms::Control& c, bool now) = 0;
    // A list waits to be filled again (the control's, or with nullptr any of the window's).
    virtual bool listPending(const forms::Control* c) const = 0;
    // The control's input now comes from `now` (its first widget, or one that replaces `old`).
    virtual void widgetMade(forms::Control& c, QWidget* old, QWidget* now) = 0;

    // Widgets are being set from the model: what they signal then is no user input.
    int syncing = 0;

protected:
    ~ControlSite() = default;
};

// Blocks a widget's signals and marks the window as setting widgets while the model sets one.
class SyncScope {
public:
    SyncScope(ControlSite& site, QObject* o) : counter_(site.syncing), blocker_(o) { ++counter_; }
    ~SyncScope() { --counter_; }
    SyncScope(const SyncScope&) = delete;
    SyncScope& operator=(const SyncScope&) = delete;

private:
    int& counter_;
    QSignalBlocker blocker_;
};

// Who acts on a key once the model has had its KeyDown and KeyPress.
enum class KeyRole {
    Model,     // the model alone: the widget never sees the key
    Widget,    // the widget too (moving by lines in a multi-line box: the model keeps no layout)
    Editing,   // the widget, unless a handler ended the key (caret and selection keys)
};

class ControlBinding : public QObject {
public:
    ControlBinding(ControlSite& site, forms::Control& control);
    ~ControlBinding() override;
    ControlBinding(const ControlBinding&) = delete;
    ControlBinding& operator=(const ControlBinding&) = delete;

    forms::Control& control() const { return control_; }
    QWidget* widget() const { return widget_; }

    // Makes the widget inside `parent`, connects its signals and sets it from the model.
    void create(QWidget* parent);
    // The model says that `what` of the control changed.
    void sync(forms::What what);
    // Sets everything the widget shows from the model.
    void syncAll();
    void syncValue();
    // Fills the widget's list from the model, then shows the chosen items.
    void syncList();
    // The form is gone: the widget shows nothing of it any more.
    virtual void detach() {}

    // Input the window's event filter hands to the control's widget; true = consumed.
    virtual bool mouseEvent(QObject* receiver, QMouseEvent* e);
    virtual KeyRole keyRole(const MappedKey& key) const;
    // The widget shows a list that is filled from the model's items.
    virtual bool hasList() const { return false; }

protected:
    ControlSite& site() const { return site_; }
    forms::QtHost& host() const { return site_.host(); }
    bool attached() const { return site_.attached(); }
    bool userAction(const std::function<void()>& action) { return site_.userAction(action); }
    // Takes the widget away and makes a new one in its place (a text box that changes its kind).
    void remake();
    void syncText();

    // ---- what each kind says ----
    virtual QWidget* makeWidget(QWidget* parent) = 0;
    virtual void connectWidget() {}
    // The kind's own properties (alignment, border, default, ...); the widget's signals are blocked.
    virtual void showAppearance() {}
    virtual void showText() {}
    virtual void showSelection() {}
    virtual void showValue() {}
    virtual void fillList() {}
    virtual void showFont(const QFont& font);
    // Sets the palette roles that the fore and back colours paint; false: the widget keeps the
    // style's colours.
    virtual bool setColors(QPalette& palette, const QColor& fore, const QColor& back) const;
    virtual bool fillsBackground() const { return true; }
    // What changed when the model says its appearance changed.
    virtual void appearanceChanged() { syncAll(); }
    // A notification no common rule covers (a button's default, an image's picture).
    virtual void syncOther(forms::What) {}
    // The widget that takes the focus for the control.
    virtual QWidget* focusWidget() const { return widget_; }

    // ---- shared by several kinds ----
    // A text as the control shows it: in a symbol font the marks, otherwise the letters.
    QString shown(const std::string& text) const;
    // The colours of an entry field: fore colour on the back colour in the text area.
    static void setFieldColors(QPalette& palette, const QColor& fore, const QColor& back);
    // A text role in the fore colour while the control is enabled; while it is disabled, in the
    // fore colour halfway to the back colour, or nearer the fore colour where halfway would no
    // longer read: a disabled control looks disabled whatever colours the program gives it, and
    // its text stays readable.
    static void setTextColor(QPalette& palette, QPalette::ColorRole role, const QColor& fore, const QColor& back);
    static QColor disabledTextColor(const QColor& fore, const QColor& back);
    // A release inside the widget clicks the control, a double click double-clicks it; the
    // widget still gets the mouse.
    bool clicksAndDoubleClicks(QObject* receiver, QMouseEvent* e);
    // The whole widget takes the click, not only its mark and text.
    bool clickOnWholeArea(QMouseEvent* e);

private:
    void syncGeometry();
    void syncFont();
    void syncColors();
    void syncSelection();
    void syncFocus();
    void syncContainer();

    ControlSite& site_;
    forms::Control& control_;
    QPointer<QWidget> widget_;
};

// A binding of one model type and one widget type.
template <class Model, class View>
class TypedBinding : public ControlBinding {
public:
    TypedBinding(ControlSite& site, forms::Control& control) : ControlBinding(site, control) {}

protected:
    Model& model() const { return static_cast<Model&>(control()); }
    View* view() const { return static_cast<View*>(widget()); }
};

}  // namespace qtui
