/*
 * Carries a control's state from the model to its widget, and mouse clicks from the widget to the
 * model. create builds the widget and sets it completely through syncAll; after that, sync routes
 * each change notification to the step that covers it. The steps write to the widget inside a
 * SyncScope, so that values set from the model do not come back as user input. What differs
 * between kinds is left to the virtual show methods, while clicks run through userAction.
 */
#include "platform/qt/bindings/control_binding.h"

#include <QMouseEvent>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/qt/qt_host.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/text_contrast.h"
#include "platform/qt_print/qt_printer.h"

namespace qtui {

using forms::What;

ControlBinding::ControlBinding(ControlSite& site, forms::Control& control) : site_(site), control_(control) {}

ControlBinding::~ControlBinding() = default;

void ControlBinding::create(QWidget* parent) {
    QWidget* w = makeWidget(parent);
    w->setObjectName(toQt(control_.displayName()));
    w->setFocusPolicy(control_.takesFocus() ? Qt::StrongFocus : Qt::NoFocus);
    // On first creation old is null. After remake it is still the hidden former widget, because
    // deleteLater keeps it alive until the event loop runs, so the site can hand input over from
    // one to the other. widget_ must be set before connectWidget, since derived bindings reach
    // their widget through it.
    QWidget* old = widget_;
    widget_ = w;
    site_.widgetMade(control_, old, w);
    connectWidget();
    syncAll();
}

void ControlBinding::remake() {
    QWidget* old = widget_;
    if (!old) return;
    QObject::disconnect(old, nullptr, this, nullptr);   // what the old widget still says is past
    old->hide();
    old->deleteLater();
    create(site_.parentWidgetFor(control_));
}

void ControlBinding::sync(What what) {
    QWidget* w = widget_;
    // A change reported before the widget exists can be dropped: create ends with syncAll, which
    // reads the whole state anew.
    if (!w) return;
    switch (what) {
    case What::Geometry: syncGeometry(); break;
    case What::Visible: {
        SyncScope s(site_, w);
        w->setVisible(control_.visible());
        break;
    }
    case What::Enabled: {
        SyncScope s(site_, w);
        w->setEnabled(control_.enabled());
        break;
    }
    case What::Font:
        syncFont();
        syncText();   // a symbol font changes how the caption shows
        break;
    case What::ForeColor:
    case What::BackColor: syncColors(); break;
    case What::Caption:
    case What::Text: syncText(); break;
    case What::Selection: showSelection(); break;
    case What::Value:
    case What::Range:
    case What::ListIndex:
    case What::Selected:
        // A list about to be filled again shows its choice once it is filled.
        if (!site_.listPending(&control_)) syncValue();
        break;
    case What::List:
    case What::Path: site_.listChanged(control_, false); break;
    case What::Drawing: w->update(); break;
    case What::Focus: syncFocus(); break;
    case What::Container: syncContainer(); break;
    case What::Appearance: appearanceChanged(); break;
    default: syncOther(what); break;
    }
}

void ControlBinding::syncAll() {
    QWidget* w = widget_;
    if (!w) return;
    syncGeometry();
    syncFont();
    syncColors();
    {
        SyncScope s(site_, w);
        w->setEnabled(control_.enabled());
        showAppearance();
    }
    syncText();
    // A list needs its lines before a choice can be shown on them, so list kinds ask the site for
    // an immediate refill and the others show their value directly.
    if (hasList())
        site_.listChanged(control_, true);
    else
        syncValue();
    // Visibility comes last, so the widget appears with its place, font, colours and content
    // already set.
    SyncScope s(site_, w);
    w->setVisible(control_.visible());
}

void ControlBinding::syncGeometry() {
    QWidget* w = widget_;
    if (!w) return;
    const double tpp = host().twipsPerPixel();
    const forms::Control& c = control_;
    // Both edges are rounded, not the width, so controls that touch in the model also touch on
    // screen. At 15 twips per pixel, left 100 and width 100 give x0 = 7 and x1 = 13, so 6 pixels,
    // and a neighbour at left 200 starts at 13. A rounded width of 7 would overlap it by one
    // pixel.
    const long x0 = std::lround(c.left() / tpp), y0 = std::lround(c.top() / tpp);
    const long x1 = std::lround((c.left() + c.width()) / tpp), y1 = std::lround((c.top() + c.height()) / tpp);
    SyncScope s(site_, w);
    w->setGeometry(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::max(0L, x1 - x0)),
                   static_cast<int>(std::max(0L, y1 - y0)));
}

void ControlBinding::syncFont() {
    if (!widget_) return;
    SyncScope s(site_, widget_);
    showFont(host().qfont(control_.font()));
}

void ControlBinding::showFont(const QFont& font) { widget_->setFont(font); }

void ControlBinding::syncColors() {
    QWidget* w = widget_;
    if (!w) return;
    SyncScope s(site_, w);
    const QColor fore = host().qcolor(control_.foreColor());
    const QColor back = host().qcolor(control_.backColor());
    QPalette pal = w->palette();
    // On false neither the changed palette copy nor the background setting reaches the widget.
    if (!setColors(pal, fore, back)) return;
    w->setPalette(pal);
    w->setAutoFillBackground(fillsBackground());
}

bool ControlBinding::setColors(QPalette& pal, const QColor& fore, const QColor& back) const {
    pal.setColor(QPalette::Window, back);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        setTextColor(pal, role, fore, back);
    return true;
}

void ControlBinding::setFieldColors(QPalette& pal, const QColor& fore, const QColor& back) {
    pal.setColor(QPalette::Base, back);
    setTextColor(pal, QPalette::Text, fore, back);
    setTextColor(pal, QPalette::WindowText, fore, back);
}

void ControlBinding::setTextColor(QPalette& pal, QPalette::ColorRole role, const QColor& fore, const QColor& back) {
    // The inactive group gets the same colour, so the text does not change when its window loses
    // activation.
    pal.setColor(QPalette::Active, role, fore);
    pal.setColor(QPalette::Inactive, role, fore);
    pal.setColor(QPalette::Disabled, role, disabledTextColor(fore, back));
}

QColor ControlBinding::disabledTextColor(const QColor& fore, const QColor& back) { return dimmedReadable(fore, back); }

void ControlBinding::syncText() {
    if (!widget_) return;
    SyncScope s(site_, widget_);
    showText();
}

void ControlBinding::syncValue() {
    if (!widget_) return;
    SyncScope s(site_, widget_);
    showValue();
}

void ControlBinding::syncList() {
    if (!widget_) return;
    {
        SyncScope s(site_, widget_);
        fillList();
    }
    // Refilling discards the old lines and their selection, so the choice is shown again
    // afterwards.
    syncValue();
}

void ControlBinding::syncFocus() {
    // Focus is only ever given here; a control that lost it in the model leaves the widget's focus
    // alone.
    if (!control_.hasFocus()) return;
    SyncScope s(site_, widget_);
    focusWidget()->setFocus(Qt::OtherFocusReason);
}

void ControlBinding::syncContainer() {
    {
        SyncScope s(site_, widget_);
        // Qt hides a widget that gets a new parent and moves it to the parent's origin; the
        // syncAll below restores its place and visibility.
        widget_->setParent(site_.parentWidgetFor(control_));
    }
    syncAll();
}

QString ControlBinding::shown(const std::string& text) const {
    return print::QtPrinter::isSymbolFont(control_.fontName()) ? symbolText(text) : toQt(text);
}

bool ControlBinding::mouseEvent(QObject*, QMouseEvent*) { return false; }

KeyRole ControlBinding::keyRole(const MappedKey&) const { return KeyRole::Model; }

bool ControlBinding::clicksAndDoubleClicks(QObject* receiver, QMouseEvent* e) {
    QWidget* w = widget_;
    if (receiver != w || e->button() != Qt::LeftButton) return false;
    // A release outside the widget, after dragging off it, is no click. Qt reports a double click
    // as press, release, double click, release, so the model gets click, doubleClick, click.
    if (e->type() == QEvent::MouseButtonRelease && w->rect().contains(e->position().toPoint()))
        userAction([this] { control_.click(); });
    else if (e->type() == QEvent::MouseButtonDblClick)
        userAction([this] { control_.doubleClick(); });
    return false;
}

// Because every event is consumed, the widget never changes its own state; syncAll shows the
// result of the model's click. It is skipped when userAction returns false, as the window or form
// may be gone by then. The second press of a double click does nothing here, but its release
// counts as another click.
bool ControlBinding::clickOnWholeArea(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return true;
    if (e->type() == QEvent::MouseButtonRelease && widget_->rect().contains(e->position().toPoint()))
        if (userAction([this] { control_.click(); })) syncAll();
    return true;
}

}  // namespace qtui
