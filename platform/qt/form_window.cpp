#include "platform/qt/form_window.h"

#include "platform/qt/chart_painter.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <cmath>
#include <exception>
#include <iostream>

#include "platform/basic/basic_error.h"
#include "platform/qt/control_widgets.h"
#include "platform/qt/key_mapping.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_text.h"
#include "platform/qt_print/qt_printer.h"

namespace qtui {

using forms::Control;
using forms::ControlKind;
using forms::What;

namespace {

// Blocks a widget's signals and marks the window as syncing while the model sets it.
class SyncScope {
public:
    SyncScope(int& counter, QObject* o) : counter_(counter), blocker_(o) { ++counter_; }
    ~SyncScope() { --counter_; }
    SyncScope(const SyncScope&) = delete;
    SyncScope& operator=(const SyncScope&) = delete;

private:
    int& counter_;
    QSignalBlocker blocker_;
};

bool isListKind(ControlKind k) {
    return k == ControlKind::ListBox || k == ControlKind::FileListBox || k == ControlKind::DirListBox;
}

// A list line as shown: every TAB moves on to the next stop of eight characters.
QString expandTabs(std::string_view line) {
    std::string out;
    for (char ch : line) {
        if (ch == '\t') {
            do out += ' ';
            while (out.size() % 8 != 0);
        } else {
            out += ch;
        }
    }
    return toQt(out);
}

// The folders from the root down to `path` ("/", "/home", "/home/ann").
std::vector<std::string> ancestorsDown(const std::string& path) {
    std::vector<std::string> v{"/"};
    std::string cur;
    std::size_t i = 0;
    while (i < path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        if (j > i) {
            cur += "/" + path.substr(i, j - i);
            v.push_back(cur);
        }
        i = j + 1;
    }
    return v;
}

std::string lastComponent(const std::string& path) {
    std::size_t s = path.find_last_of('/');
    return s == std::string::npos ? path : path.substr(s + 1);
}

}  // namespace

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
    QPalette pal = client_->palette();
    pal.setColor(QPalette::Window, host_.qcolor(form.backColor()));
    client_->setPalette(pal);
    applyFormGeometry();
}

FormWindow::~FormWindow() {
    releaseChildWindows();
    if (form_) form_->unsubscribe(token_);
    for (auto& [c, w] : widgets_)
        if (auto* p = dynamic_cast<PictureBoxWidget*>(w)) p->detach();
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
    for (auto& [c, w] : widgets_)
        if (auto* p = dynamic_cast<PictureBoxWidget*>(w)) p->detach();
    controls_.clear();
    widgets_.clear();
    menus_.clear();
    actions_.clear();
    dirtyLists_.clear();
}

QWidget* FormWindow::widgetOf(const Control& c) const {
    auto it = widgets_.find(&c);
    return it == widgets_.end() ? nullptr : it->second;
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

template <class F>
void FormWindow::userAction(F&& f) {
    host_.beginInput();
    try {
        f();
    } catch (const basic::BasicError& e) {
        std::cerr << "run-time error " << e.number() << ": " << e.what() << "\n";
        host_.msgBox("Run-time error '" + std::to_string(e.number()) + "':\r\n\r\n" + e.what(),
                     forms::MsgButtons::OK, forms::MsgIcon::Critical, "Error");
    } catch (const std::exception& e) {
        std::cerr << "error in an event handler: " << e.what() << "\n";
        host_.msgBox(e.what(), forms::MsgButtons::OK, forms::MsgIcon::Critical, "Error");
    }
    host_.afterInput();
    host_.endInput();
}

bool FormWindow::acceptsInput(const Control* c) const {
    return form_ && c && c->acceptsInput();
}

// ---- building ---------------------------------------------------------------------------------
void FormWindow::build() {
    for (Control* c : form_->controls()) {
        if (c->kind() == ControlKind::Menu) {
            makeMenu(static_cast<forms::Menu&>(*c));
            continue;
        }
        if (c->kind() == ControlKind::Timer) continue;
        makeWidget(*c);
    }
}

QWidget* FormWindow::parentWidgetFor(const Control& c) const {
    if (c.container())
        if (QWidget* w = widgetOf(*c.container())) return w;
    return client_;
}

QWidget* FormWindow::makeWidget(Control& c) {
    QWidget* parent = parentWidgetFor(c);
    QWidget* w = nullptr;
    switch (c.kind()) {
    case ControlKind::Label: {
        auto* l = new QLabel(parent);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        w = l;
        break;
    }
    case ControlKind::TextBox: {
        auto& t = static_cast<forms::TextBox&>(c);
        if (t.multiLine()) {
            auto* e = new QTextEdit(parent);
            e->setAcceptRichText(false);
            e->setTabChangesFocus(true);
            e->viewport()->setAttribute(Qt::WA_InputMethodEnabled, false);
            w = e;
        } else {
            w = new QLineEdit(parent);
        }
        w->setAttribute(Qt::WA_InputMethodEnabled, false);
        w->setAcceptDrops(false);
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        break;
    }
    case ControlKind::CommandButton: {
        auto* b = new QPushButton(parent);
        b->setAutoDefault(false);
        w = b;
        break;
    }
    case ControlKind::CheckBox: {
        auto* b = new QCheckBox(parent);
        b->setTristate(true);
        w = b;
        break;
    }
    case ControlKind::OptionButton: {
        auto* b = new QRadioButton(parent);
        b->setAutoExclusive(false);   // the model clears the siblings
        w = b;
        break;
    }
    case ControlKind::ComboBox:
    case ControlKind::DriveListBox: {
        auto* b = new QComboBox(parent);
        b->setInsertPolicy(QComboBox::NoInsert);
        if (c.kind() == ControlKind::ComboBox && static_cast<forms::ComboBox&>(c).editable()) {
            b->setEditable(true);
            b->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
            b->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
        }
        w = b;
        break;
    }
    case ControlKind::ListBox:
    case ControlKind::FileListBox:
    case ControlKind::DirListBox: {
        auto* l = new QListWidget(parent);
        l->setSelectionMode(QAbstractItemView::MultiSelection);   // shows what the model selects
        l->setUniformItemSizes(true);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        w = l;
        break;
    }
    case ControlKind::HScrollBar:
        w = new QScrollBar(Qt::Horizontal, parent);
        break;
    case ControlKind::VScrollBar:
        w = new QScrollBar(Qt::Vertical, parent);
        break;
    case ControlKind::Frame:
        w = new QGroupBox(parent);
        // A frame is opaque: what lies under it (the question screen under the start frame)
        // does not show through.
        w->setAutoFillBackground(true);
        break;
    case ControlKind::Image:
        w = new ImageWidget(parent);
        break;
    case ControlKind::PictureBox:
        w = new PictureBoxWidget(host_, static_cast<forms::PictureBox&>(c), parent);
        break;
    case ControlKind::Chart: {
        auto& control = static_cast<forms::ChartControl&>(c);
        installPictureWriter(control.chart());
        auto* chartWidget = new ChartWidget(control.chart(), parent);
        chartWidget->setClickRoute([this, &control](int type, int point) {
            if (!form_) return;
            userAction([&] { type ? control.chooseType(type) : control.clickPoint(point); });
        });
        w = chartWidget;
        break;
    }
    case ControlKind::Timer:
    case ControlKind::Menu:
        return nullptr;
    }
    w->setObjectName(toQt(c.displayName()));
    w->setFocusPolicy(c.takesFocus() ? Qt::StrongFocus : Qt::NoFocus);
    widgets_[&c] = w;
    controls_[w] = &c;
    connectWidget(c, w);
    syncAll(c);
    return w;
}

void FormWindow::makeMenu(forms::Menu& m) {
    forms::Menu* parent = m.parentMenu();
    const bool hasItems = !m.items().empty();
    if (!parent) {
        if (!menuBar_) {
            menuBar_ = new QMenuBar(this);
            menuBar_->setNativeMenuBar(false);
        }
        auto* menu = new QMenu(this);
        menuBar_->addMenu(menu);
        menus_[&m] = menu;
        actions_[&m] = menu->menuAction();
        connect(menu, &QMenu::aboutToShow, this, [this, &m] {
            if (form_) userAction([&] { m.click(); });
        });
    } else {
        QMenu* owner = menus_.count(parent) ? menus_[parent] : nullptr;
        if (!owner) return;
        if (hasItems) {
            auto* sub = new QMenu(owner);
            owner->addMenu(sub);
            menus_[&m] = sub;
            actions_[&m] = sub->menuAction();
            connect(sub, &QMenu::aboutToShow, this, [this, &m] {
                if (form_) userAction([&] { m.click(); });
            });
        } else {
            QAction* a = owner->addAction(QString());
            actions_[&m] = a;
            connect(a, &QAction::triggered, this, [this, &m] {
                if (form_) userAction([&] { m.click(); });
            });
        }
    }
    syncMenu(m);
}

void FormWindow::connectWidget(Control& c, QWidget* w) {
    switch (c.kind()) {
    case ControlKind::CommandButton:
        connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, this, [this, &c] {
            if (!form_) return;
            QPointer<FormWindow> self(this);
            userAction([&] { c.click(); });
            if (self && form_) syncAll(c);   // a refused click leaves the model as it was
        });
        break;
    case ControlKind::ComboBox:
    case ControlKind::DriveListBox: {
        auto* box = static_cast<QComboBox*>(w);
        connect(box, &QComboBox::activated, this, [this, &c](int index) {
            if (!form_) return;
            QPointer<FormWindow> self(this);
            if (c.kind() == ControlKind::ComboBox)
                userAction([&] { static_cast<forms::ComboBox&>(c).chooseItem(index); });
            else
                userAction([&] { static_cast<forms::DriveListBox&>(c).chooseItem(index); });
            if (self && form_) syncAll(c);
        });
        if (box->lineEdit())
            connect(box->lineEdit(), &QLineEdit::textChanged, this, [this, &c] {
                if (form_ && !syncing_) syncText(c);   // only the model edits the text
            });
        break;
    }
    case ControlKind::HScrollBar:
    case ControlKind::VScrollBar: {
        auto* bar = static_cast<QScrollBar*>(w);
        auto& s = static_cast<forms::ScrollBar&>(c);
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, &s](int action) {
            if (!form_ || action == QAbstractSlider::SliderMove || action == QAbstractSlider::SliderNoAction)
                return;
            // The add arrow and page area lie at the bottom or right end, which is the Max end
            // in the model also when Min > Max (the bar then shows its values inverted), so
            // "add" is always a step toward Max.
            QPointer<FormWindow> self(this);
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: userAction([&] { s.arrow(1); }); break;
            case QAbstractSlider::SliderSingleStepSub: userAction([&] { s.arrow(-1); }); break;
            case QAbstractSlider::SliderPageStepAdd: userAction([&] { s.page(1); }); break;
            case QAbstractSlider::SliderPageStepSub: userAction([&] { s.page(-1); }); break;
            default: break;
            }
            if (self && form_) bar->setSliderPosition(s.value());   // the model's step wins
        });
        connect(bar, &QAbstractSlider::sliderMoved, this, [this, &s](int value) {
            if (form_ && !syncing_) userAction([&] { s.dragThumb(value); });
        });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, &s] {
            if (form_) userAction([&] { s.releaseThumb(); });
        });
        break;
    }
    case ControlKind::TextBox: {
        auto& t = static_cast<forms::TextBox&>(c);
        auto menu = [this, &t, w](const QPoint& at) {
            if (!form_ || !t.acceptsInput()) return;
            QPointer<FormWindow> self(this);
            QMenu m;
            const bool secret = t.passwordChar() != '\0';
            QAction* cut = m.addAction(QStringLiteral("Cu&t"));
            QAction* copy = m.addAction(QStringLiteral("&Copy"));
            QAction* paste = m.addAction(QStringLiteral("&Paste"));
            m.addSeparator();
            QAction* all = m.addAction(QStringLiteral("Select &All"));
            cut->setEnabled(t.selLength() > 0 && !secret && !t.locked());
            copy->setEnabled(t.selLength() > 0 && !secret);
            paste->setEnabled(!t.locked() && !host_.clipboardText().empty());
            QAction* chosen = m.exec(w->mapToGlobal(at));
            if (!self || !form_ || !chosen) return;   // the form may have gone meanwhile
            if (chosen == cut)
                userAction([&] {
                    host_.clipboardSetText(t.selText());
                    t.setSelText("");
                });
            else if (chosen == copy)
                userAction([&] { host_.clipboardSetText(t.selText()); });
            else if (chosen == paste)
                userAction([&] { t.paste(host_.clipboardText()); });
            else if (chosen == all)
                userAction([&] { t.selectAll(); });
        };
        connect(w, &QWidget::customContextMenuRequested, this, menu);
        if (auto* line = dynamic_cast<QLineEdit*>(w)) {
            connect(line, &QLineEdit::selectionChanged, this, [this, &t] { widgetSelectionToModel(t); });
            connect(line, &QLineEdit::cursorPositionChanged, this, [this, &t] { widgetSelectionToModel(t); });
            connect(line, &QLineEdit::textChanged, this, [this, &t] {
                if (form_ && !syncing_) syncText(t);
            });
        } else if (auto* edit = dynamic_cast<QTextEdit*>(w)) {
            connect(edit, &QTextEdit::cursorPositionChanged, this, [this, &t] { widgetSelectionToModel(t); });
            connect(edit, &QTextEdit::selectionChanged, this, [this, &t] { widgetSelectionToModel(t); });
            connect(edit, &QTextEdit::textChanged, this, [this, &t] {
                if (form_ && !syncing_) syncText(t);
            });
        }
        break;
    }
    default:
        break;
    }
}

// The user moved the caret or selected with the mouse or the navigation keys: the model learns
// the selection (no event is raised by that).
void FormWindow::widgetSelectionToModel(forms::TextBox& t) {
    if (!form_ || syncing_) return;
    QWidget* w = widgetOf(t);
    int anchor = 0, pos = 0;
    if (auto* line = dynamic_cast<QLineEdit*>(w)) {
        if (line->hasSelectedText()) {
            anchor = line->selectionStart();
            pos = line->selectionEnd();
        } else {
            anchor = pos = line->cursorPosition();
        }
    } else if (auto* edit = dynamic_cast<QTextEdit*>(w)) {
        QTextCursor cur = edit->textCursor();
        anchor = cur.selectionStart();
        pos = cur.selectionEnd();
    } else {
        return;
    }
    const int start = modelOffset(t.text(), std::min(anchor, pos));
    const int end = modelOffset(t.text(), std::max(anchor, pos));
    if (start == t.selStart() && end - start == t.selLength()) return;
    ++syncing_;
    selectionFromWidget_ = true;   // the widget keeps its own caret end of the selection
    t.setSelStart(start);
    t.setSelLength(end - start);
    selectionFromWidget_ = false;
    --syncing_;
}

// ---- model → widgets --------------------------------------------------------------------------
void FormWindow::onNotify(const forms::Notification& n) {
    if (!form_) return;
    if (!n.control) {
        switch (n.what) {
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
            if (isVisible() && !isChild() && !isActiveWindow()) {
                raise();
                activateWindow();
            }
            break;
        default: break;
        }
        return;
    }
    Control& c = *n.control;
    if (c.kind() == ControlKind::Menu) {
        syncMenu(static_cast<forms::Menu&>(c));
        return;
    }
    if (c.kind() == ControlKind::Timer) return;
    sync(c, n.what);
}

void FormWindow::sync(Control& c, What what) {
    QWidget* w = widgetOf(c);
    if (!w) return;
    switch (what) {
    case What::Geometry: syncGeometry(c); break;
    case What::Visible: {
        SyncScope s(syncing_, w);
        w->setVisible(c.visible());
        break;
    }
    case What::Enabled: {
        SyncScope s(syncing_, w);
        w->setEnabled(c.enabled());
        break;
    }
    case What::Font:
        syncFont(c);
        syncText(c);   // a symbol font changes how the caption shows
        break;
    case What::ForeColor:
    case What::BackColor: syncColors(c); break;
    case What::Caption:
    case What::Text: syncText(c); break;
    case What::Selection: syncSelection(c); break;
    case What::Value:
    case What::Range:
    case What::ListIndex:
    case What::Selected:
        if (dirtyLists_.count(c.id()) == 0) syncValue(c);
        break;
    case What::List:
    case What::Path: scheduleListSync(c); break;
    case What::Default: {
        SyncScope s(syncing_, w);
        if (auto* b = dynamic_cast<QPushButton*>(w)) b->setDefault(static_cast<forms::CommandButton&>(c).isDefault());
        break;
    }
    case What::Picture:
        if (auto* img = dynamic_cast<ImageWidget*>(w)) {
            const auto& p = static_cast<forms::Image&>(c).picture();
            img->setPictureBytes(p.bytes.get());
        }
        break;
    case What::Drawing: w->update(); break;
    case What::Focus:
        if (c.hasFocus()) {
            SyncScope s(syncing_, w);
            QWidget* target = w;
            if (auto* box = dynamic_cast<QComboBox*>(w); box && box->lineEdit()) target = box->lineEdit();
            target->setFocus(Qt::OtherFocusReason);
        }
        break;
    case What::Container: {
        {
            SyncScope s(syncing_, w);
            w->setParent(parentWidgetFor(c));
        }
        syncAll(c);
        break;
    }
    case What::Appearance: {
        // A text box that became multi-line (or single-line) needs the other widget.
        if (c.kind() == ControlKind::TextBox) {
            const bool multi = static_cast<forms::TextBox&>(c).multiLine();
            if (multi != (dynamic_cast<QTextEdit*>(w) != nullptr)) {
                controls_.erase(w);
                widgets_.erase(&c);
                w->hide();
                w->deleteLater();
                makeWidget(c);
                return;
            }
        }
        syncAll(c);
        break;
    }
    default: break;
    }
}

void FormWindow::syncAll(Control& c) {
    QWidget* w = widgetOf(c);
    if (!w) return;
    syncGeometry(c);
    syncFont(c);
    syncColors(c);
    {
        SyncScope s(syncing_, w);
        w->setEnabled(c.enabled());
        switch (c.kind()) {
        case ControlKind::Label: {
            auto& l = static_cast<forms::Label&>(c);
            auto* q = static_cast<QLabel*>(w);
            Qt::Alignment h = l.alignment() == forms::Alignment::Right    ? Qt::AlignRight
                              : l.alignment() == forms::Alignment::Center ? Qt::AlignHCenter
                                                                          : Qt::AlignLeft;
            q->setAlignment(h | Qt::AlignTop);
            q->setFrameStyle(l.borderStyle() == forms::ControlBorder::FixedSingle ? (QFrame::Panel | QFrame::Sunken)
                                                                                    : QFrame::NoFrame);
            break;
        }
        case ControlKind::TextBox: {
            auto& t = static_cast<forms::TextBox&>(c);
            Qt::Alignment h = t.alignment() == forms::Alignment::Right    ? Qt::AlignRight
                              : t.alignment() == forms::Alignment::Center ? Qt::AlignHCenter
                                                                          : Qt::AlignLeft;
            if (auto* line = dynamic_cast<QLineEdit*>(w)) {
                line->setAlignment(h | Qt::AlignVCenter);
                line->setFrame(t.borderStyle() == forms::ControlBorder::FixedSingle);
                line->setEchoMode(t.passwordChar() ? QLineEdit::Password : QLineEdit::Normal);
                line->setReadOnly(t.locked());
            } else if (auto* edit = dynamic_cast<QTextEdit*>(w)) {
                QTextOption opt = edit->document()->defaultTextOption();
                opt.setAlignment(h);
                edit->document()->setDefaultTextOption(opt);
                const bool vbar = t.scrollBars() == forms::ScrollBars::Vertical || t.scrollBars() == forms::ScrollBars::Both;
                const bool hbar = t.scrollBars() == forms::ScrollBars::Horizontal || t.scrollBars() == forms::ScrollBars::Both;
                edit->setVerticalScrollBarPolicy(vbar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
                edit->setHorizontalScrollBarPolicy(hbar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
                edit->setLineWrapMode(hbar ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
                edit->setFrameStyle(t.borderStyle() == forms::ControlBorder::FixedSingle ? (QFrame::StyledPanel | QFrame::Sunken)
                                                                                          : QFrame::NoFrame);
                edit->setReadOnly(t.locked());
                edit->setTextInteractionFlags(Qt::TextEditorInteraction);
            }
            break;
        }
        case ControlKind::CommandButton:
            static_cast<QPushButton*>(w)->setDefault(static_cast<forms::CommandButton&>(c).isDefault());
            break;
        case ControlKind::Frame: {
            auto& f = static_cast<forms::Frame&>(c);
            auto* g = static_cast<QGroupBox*>(w);
            g->setFlat(f.borderStyle() == forms::ControlBorder::None);
            if (f.borderStyle() == forms::ControlBorder::None)
                g->setStyleSheet(QStringLiteral(
                    "QGroupBox { border: 0px; margin: 0px; padding: 0px; background-color: palette(window); }"));
            else
                g->setStyleSheet(QString());
            break;
        }
        case ControlKind::Image: {
            auto& i = static_cast<forms::Image&>(c);
            auto* img = static_cast<ImageWidget*>(w);
            img->setStretch(i.stretch());
            img->setPictureBytes(i.picture().bytes.get());
            break;
        }
        default: break;
        }
    }
    syncText(c);
    if (isListKind(c.kind()) || c.kind() == ControlKind::ComboBox || c.kind() == ControlKind::DriveListBox) {
        dirtyLists_[c.id()] = &c;
        flushLists();
    } else {
        syncValue(c);
    }
    SyncScope s(syncing_, w);
    w->setVisible(c.visible());
    if (c.kind() == ControlKind::PictureBox) w->update();
}

void FormWindow::syncGeometry(Control& c) {
    QWidget* w = widgetOf(c);
    if (!w) return;
    const double tpp = host_.twipsPerPixel();
    const long x0 = std::lround(c.left() / tpp), y0 = std::lround(c.top() / tpp);
    const long x1 = std::lround((c.left() + c.width()) / tpp), y1 = std::lround((c.top() + c.height()) / tpp);
    SyncScope s(syncing_, w);
    w->setGeometry(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::max(0L, x1 - x0)),
                   static_cast<int>(std::max(0L, y1 - y0)));
}

void FormWindow::syncFont(Control& c) {
    QWidget* w = widgetOf(c);
    if (!w) return;
    SyncScope s(syncing_, w);
    const QFont f = host_.qfont(c.font());
    w->setFont(f);
    if (auto* box = dynamic_cast<QComboBox*>(w)) box->view()->setFont(f);
}

void FormWindow::syncColors(Control& c) {
    QWidget* w = widgetOf(c);
    if (!w) return;
    SyncScope s(syncing_, w);
    const QColor fore = host_.qcolor(c.foreColor());
    const QColor back = host_.qcolor(c.backColor());
    QPalette pal = w->palette();
    switch (c.kind()) {
    case ControlKind::CommandButton:
        pal.setColor(QPalette::Button, back);
        pal.setColor(QPalette::ButtonText, fore);
        break;
    case ControlKind::TextBox:
    case ControlKind::ListBox:
    case ControlKind::FileListBox:
    case ControlKind::DirListBox:
    case ControlKind::ComboBox:
    case ControlKind::DriveListBox:
        pal.setColor(QPalette::Base, back);
        pal.setColor(QPalette::Text, fore);
        pal.setColor(QPalette::WindowText, fore);
        break;
    case ControlKind::HScrollBar:
    case ControlKind::VScrollBar:
    case ControlKind::Image:
        return;
    default:
        pal.setColor(QPalette::Window, back);
        pal.setColor(QPalette::WindowText, fore);
        pal.setColor(QPalette::Text, fore);
        pal.setColor(QPalette::ButtonText, fore);
        break;
    }
    w->setPalette(pal);
    bool fill = true;
    if (c.kind() == ControlKind::Label) fill = !static_cast<forms::Label&>(c).backStyleTransparent();
    if (c.kind() == ControlKind::TextBox || c.kind() == ControlKind::CommandButton) fill = false;
    w->setAutoFillBackground(fill);
}

void FormWindow::syncText(Control& c) {
    QWidget* w = widgetOf(c);
    if (!w) return;
    const bool symbol = print::QtPrinter::isSymbolFont(c.fontName());
    auto shown = [&](const std::string& s) { return symbol ? symbolText(s) : toQt(s); };
    SyncScope sc(syncing_, w);
    switch (c.kind()) {
    case ControlKind::Label: {
        const std::string& cap = static_cast<forms::Label&>(c).caption();
        static_cast<QLabel*>(w)->setText(symbol ? symbolText(cap) : withoutMnemonics(cap));
        break;
    }
    case ControlKind::CommandButton:
        static_cast<QPushButton*>(w)->setText(shown(static_cast<forms::CommandButton&>(c).caption()));
        break;
    case ControlKind::CheckBox:
        static_cast<QCheckBox*>(w)->setText(shown(static_cast<forms::CheckBox&>(c).caption()));
        break;
    case ControlKind::OptionButton:
        static_cast<QRadioButton*>(w)->setText(shown(static_cast<forms::OptionButton&>(c).caption()));
        break;
    case ControlKind::Frame:
        static_cast<QGroupBox*>(w)->setTitle(toQt(static_cast<forms::Frame&>(c).caption()));
        break;
    case ControlKind::TextBox: {
        auto& t = static_cast<forms::TextBox&>(c);
        const QString text = shown(t.text());
        if (auto* line = dynamic_cast<QLineEdit*>(w)) {
            if (line->text() != text) line->setText(text);
        } else if (auto* edit = dynamic_cast<QTextEdit*>(w)) {
            if (edit->toPlainText() != text) edit->setPlainText(text);
        }
        break;
    }
    case ControlKind::ComboBox: {
        auto* box = static_cast<QComboBox*>(w);
        if (box->lineEdit()) {
            const QString text = toQt(static_cast<forms::ComboBox&>(c).text());
            if (box->lineEdit()->text() != text) box->lineEdit()->setText(text);
        }
        break;
    }
    default: return;
    }
    syncSelection(c);
}

void FormWindow::syncSelection(Control& c) {
    if (c.kind() != ControlKind::TextBox) return;
    auto& t = static_cast<forms::TextBox&>(c);
    QWidget* w = widgetOf(c);
    if (!w || selectionFromWidget_) return;
    SyncScope s(syncing_, w);
    const int start = widgetOffset(t.text(), t.selStart());
    const int end = widgetOffset(t.text(), t.selStart() + t.selLength());
    if (auto* line = dynamic_cast<QLineEdit*>(w)) {
        if (end > start)
            line->setSelection(start, end - start);
        else
            line->setCursorPosition(start);
    } else if (auto* edit = dynamic_cast<QTextEdit*>(w)) {
        QTextCursor cur = edit->textCursor();
        cur.setPosition(start);
        if (end > start) cur.setPosition(end, QTextCursor::KeepAnchor);
        edit->setTextCursor(cur);
    }
}

void FormWindow::syncValue(Control& c) {
    QWidget* w = widgetOf(c);
    if (!w) return;
    SyncScope s(syncing_, w);
    switch (c.kind()) {
    case ControlKind::CheckBox: {
        const int v = static_cast<forms::CheckBox&>(c).value();
        static_cast<QCheckBox*>(w)->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        break;
    }
    case ControlKind::OptionButton:
        static_cast<QRadioButton*>(w)->setChecked(static_cast<forms::OptionButton&>(c).value());
        break;
    case ControlKind::HScrollBar:
    case ControlKind::VScrollBar: {
        auto& sb = static_cast<forms::ScrollBar&>(c);
        auto* bar = static_cast<QScrollBar*>(w);
        bar->setRange(std::min(sb.min(), sb.max()), std::max(sb.min(), sb.max()));
        bar->setInvertedAppearance(sb.min() > sb.max());
        bar->setInvertedControls(false);
        bar->setSingleStep(sb.smallChange());
        bar->setPageStep(sb.largeChange());
        bar->setValue(sb.value());
        break;
    }
    case ControlKind::ListBox: {
        auto& l = static_cast<forms::ListBox&>(c);
        auto* q = static_cast<QListWidget*>(w);
        for (int i = 0; i < q->count() && i < l.listCount(); ++i) {
            const bool on = l.multiSelect() == forms::MultiSelect::Simple ? l.selected(i) : i == l.listIndex();
            q->item(i)->setSelected(on);
        }
        if (l.listIndex() >= 0 && l.listIndex() < q->count()) {
            q->setCurrentRow(l.listIndex(), QItemSelectionModel::NoUpdate);
            q->scrollToItem(q->item(l.listIndex()));
        }
        break;
    }
    case ControlKind::FileListBox: {
        auto& l = static_cast<forms::FileListBox&>(c);
        auto* q = static_cast<QListWidget*>(w);
        for (int i = 0; i < q->count(); ++i) q->item(i)->setSelected(i == l.listIndex());
        if (l.listIndex() >= 0 && l.listIndex() < q->count()) q->scrollToItem(q->item(l.listIndex()));
        break;
    }
    case ControlKind::DirListBox: {
        auto& l = static_cast<forms::DirListBox&>(c);
        auto* q = static_cast<QListWidget*>(w);
        const int up = static_cast<int>(ancestorsDown(l.path()).size());
        const int row = l.listIndex() + up;
        for (int i = 0; i < q->count(); ++i) q->item(i)->setSelected(i == row);
        break;
    }
    case ControlKind::ComboBox: {
        auto& b = static_cast<forms::ComboBox&>(c);
        auto* q = static_cast<QComboBox*>(w);
        q->setCurrentIndex(b.listIndex());
        if (q->lineEdit()) q->lineEdit()->setText(toQt(b.text()));
        break;
    }
    case ControlKind::DriveListBox:
        static_cast<QComboBox*>(w)->setCurrentIndex(static_cast<forms::DriveListBox&>(c).listIndex());
        break;
    default: break;
    }
}

void FormWindow::scheduleListSync(Control& c) {
    dirtyLists_[c.id()] = &c;
    if (listFlushQueued_) return;
    listFlushQueued_ = true;
    QTimer::singleShot(0, this, [this] { flushLists(); });
}

void FormWindow::flushLists() {
    listFlushQueued_ = false;
    if (!form_) return;
    auto dirty = std::move(dirtyLists_);
    dirtyLists_.clear();
    for (auto& [id, c] : dirty) syncList(*c);
}

void FormWindow::syncList(Control& c) {
    QWidget* w = widgetOf(c);
    if (!w) return;
    {
        SyncScope s(syncing_, w);
        switch (c.kind()) {
        case ControlKind::ListBox: {
            auto& l = static_cast<forms::ListBox&>(c);
            auto* q = static_cast<QListWidget*>(w);
            q->clear();
            for (const std::string& item : l.items()) q->addItem(expandTabs(item));
            break;
        }
        case ControlKind::FileListBox: {
            auto& l = static_cast<forms::FileListBox&>(c);
            auto* q = static_cast<QListWidget*>(w);
            q->clear();
            for (int i = 0; i < l.listCount(); ++i) q->addItem(toQt(l.list(i)));
            break;
        }
        case ControlKind::DirListBox: {
            auto& l = static_cast<forms::DirListBox&>(c);
            auto* q = static_cast<QListWidget*>(w);
            q->clear();
            const std::vector<std::string> up = ancestorsDown(l.path());
            for (std::size_t i = 0; i < up.size(); ++i)
                q->addItem(QString(static_cast<qsizetype>(i * 2), u' ') +
                           toQt(i == 0 ? std::string("/") : lastComponent(up[i])));
            for (int i = 0; i < l.listCount(); ++i)
                q->addItem(QString(static_cast<qsizetype>(up.size() * 2), u' ') + toQt(lastComponent(l.list(i))));
            break;
        }
        case ControlKind::ComboBox: {
            auto& b = static_cast<forms::ComboBox&>(c);
            auto* q = static_cast<QComboBox*>(w);
            q->clear();
            for (const std::string& item : b.items()) q->addItem(toQt(item));
            break;
        }
        case ControlKind::DriveListBox: {
            auto& d = static_cast<forms::DriveListBox&>(c);
            auto* q = static_cast<QComboBox*>(w);
            q->clear();
            for (int i = 0; i < d.listCount(); ++i) q->addItem(toQt(d.list(i)));
            break;
        }
        default: break;
        }
    }
    syncValue(c);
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
            SyncScope s(syncing_, w);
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
// Keys that only move the caret or change the selection of a text box.
bool FormWindow::isCaretKey(const MappedKey& k) {
    if (k.shiftMask & forms::shift::Alt) return false;
    switch (k.keyCode) {
    case forms::key::Left:
    case forms::key::Right:
    case forms::key::Home:
    case forms::key::End:
        return true;
    case 'A':
        return k.shiftMask == forms::shift::Ctrl;   // select all
    default:
        return false;
    }
}

bool FormWindow::hasAccessKey(unsigned char letter) const {
    if (!form_) return false;
    for (Control* c : form_->controls())
        if (c->kind() != ControlKind::Menu && mnemonicKey(c->mnemonicCaption()) == letter && c->acceptsInput())
            return true;
    for (forms::Menu* m : form_->menuBar())
        if (mnemonicKey(m->caption()) == letter && m->acceptsInput()) return true;
    return false;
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
    // A child form's access key that none of its controls has is the parent's (its menus).
    if (const unsigned char letter = altLetter(e); letter && parentWindow_ && !hasAccessKey(letter))
        return parentWindow_->shortcutOverride(receiver, e);
    const Qt::KeyboardModifiers mods = e->modifiers();
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && menuBar_ && menuBar_->isVisible()) {
        const int k = e->key();
        unsigned char letter = 0;
        if (k >= Qt::Key_A && k <= Qt::Key_Z) letter = static_cast<unsigned char>('A' + (k - Qt::Key_A));
        if (k >= Qt::Key_0 && k <= Qt::Key_9) letter = static_cast<unsigned char>('0' + (k - Qt::Key_0));
        if (letter) {
            bool control = false;
            for (Control* c : form_->controls())
                if (c->kind() != ControlKind::Menu && mnemonicKey(c->mnemonicCaption()) == letter && c->acceptsInput())
                    control = true;
            bool menu = false;
            for (forms::Menu* m : form_->menuBar())
                if (mnemonicKey(m->caption()) == letter && m->acceptsInput()) menu = true;
            // A menu's access key opens its drop-down as the menu bar does it (Click first).
            if (menu && !control) return false;
        }
    }
    e->accept();   // every other key reaches the form as a key press, never as a Qt shortcut
    return true;
}

bool FormWindow::keyPress(QObject* receiver, QKeyEvent* e) {
    if (!form_) return true;
    if (const unsigned char letter = altLetter(e); letter && parentWindow_ && !hasAccessKey(letter))
        return parentWindow_->keyPress(receiver, e);
    const MappedKey k = mapKey(e->key(), e->modifiers(), e->text());
    if (k.keyCode == 0 && k.keyAscii < 0) return true;
    Control* target = form_->activeControl();
    if (Control* r = controlOf(receiver); r && r != target && r->canTakeFocus()) {
        r->setFocus();
        if (!form_) return true;
        target = form_->activeControl();
    }
    if (target && !target->isUsable()) target = nullptr;
    // Moving by lines and pages in a multi-line box is the widget's own business (the model keeps
    // no line layout); its KeyDown still runs first.
    bool widgetMoves = false;
    if (target && target->kind() == ControlKind::TextBox && static_cast<forms::TextBox*>(target)->multiLine() &&
        (k.shiftMask & (forms::shift::Ctrl | forms::shift::Alt)) == 0)
        widgetMoves = k.keyCode == forms::key::Up || k.keyCode == forms::key::Down ||
                      k.keyCode == forms::key::PageUp || k.keyCode == forms::key::PageDown;
    // The caret and selection keys of a text box (with Shift they select, with Ctrl by words;
    // Ctrl+A selects all) are the platform's: the model raises KeyDown and KeyPress, and when
    // they leave the key the widget moves or selects; the model learns the selection from it.
    const bool editingKey = target && target->kind() == ControlKind::TextBox && isCaretKey(k) && !widgetMoves;
    QPointer<FormWindow> self(this);
    bool actionDue = false;
    userAction([&] {
        form_->deliverKey(target, k.keyCode, k.shiftMask, k.keyAscii, editingKey ? &actionDue : nullptr);
    });
    if (!self || !form_) return true;
    if (editingKey) return !actionDue;
    return !widgetMoves;
}

bool FormWindow::mouseEvent(QObject* receiver, QMouseEvent* e) {
    if (!form_) return false;
    Control* c = controlOf(receiver);
    if (!c) return false;
    QWidget* w = widgetOf(*c);
    const bool left = e->button() == Qt::LeftButton;
    const auto type = e->type();
    QPointer<FormWindow> self(this);
    switch (c->kind()) {
    case ControlKind::ListBox:
    case ControlKind::FileListBox:
    case ControlKind::DirListBox: {
        auto* view = static_cast<QAbstractItemView*>(w);
        if (receiver != view->viewport()) return false;
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return type == QEvent::MouseButtonRelease;
        if (!left) return true;
        int row = view->indexAt(e->position().toPoint()).row();
        if (row < 0) return true;
        const bool dbl = type == QEvent::MouseButtonDblClick;
        if (c->kind() == ControlKind::ListBox) {
            auto& l = static_cast<forms::ListBox&>(*c);
            userAction([&] { dbl ? l.doubleClickItem(row) : l.chooseItem(row); });
        } else if (c->kind() == ControlKind::FileListBox) {
            auto& l = static_cast<forms::FileListBox&>(*c);
            userAction([&] { dbl ? l.doubleClickItem(row) : l.chooseItem(row); });
        } else {
            auto& l = static_cast<forms::DirListBox&>(*c);
            const int index = row - static_cast<int>(ancestorsDown(l.path()).size());
            userAction([&] { dbl ? l.doubleClickItem(index) : l.chooseItem(index); });
        }
        if (self && form_ && dirtyLists_.empty()) syncValue(*c);
        return true;
    }
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
        // The whole control's area takes the click (Qt's buttons take only the mark and text).
        if (!left) return true;
        if (type == QEvent::MouseButtonRelease && w->rect().contains(e->position().toPoint())) {
            userAction([&] { c->click(); });
            if (self && form_) syncAll(*c);
        }
        return true;
    case ControlKind::Label:
    case ControlKind::Image:
    case ControlKind::PictureBox:
    case ControlKind::Frame:
        if (receiver != w || !left) return false;
        if (type == QEvent::MouseButtonRelease && w->rect().contains(e->position().toPoint()))
            userAction([&] { c->click(); });
        else if (type == QEvent::MouseButtonDblClick)
            userAction([&] { c->doubleClick(); });
        return false;
    case ControlKind::TextBox: {
        auto& t = static_cast<forms::TextBox&>(*c);
        if (e->button() == Qt::MiddleButton) {   // the selection paste goes through the model
            if (type == QEvent::MouseButtonPress) userAction([&] { t.paste(host_.clipboardText()); });
            return true;
        }
        if (!left) return false;
        // The press placed the caret already; the click follows at once, as the user's next
        // key must find the focus where the click put it.
        if (type == QEvent::MouseButtonRelease && w->rect().contains(e->position().toPoint()))
            userAction([&] { t.click(); });
        else if (type == QEvent::MouseButtonDblClick)
            userAction([&] { t.doubleClick(); });
        return !self || !form_;
    }
    case ControlKind::ComboBox:
        if (type == QEvent::MouseButtonPress && left)
            userAction([&] { static_cast<forms::ComboBox*>(c)->dropDown(); });
        return false;
    default:
        return false;
    }
}

void FormWindow::focusIn(QObject* receiver) {
    if (!form_ || syncing_) return;
    Control* c = controlOf(receiver);
    if (!c || form_->activeControl() == c) return;
    if (QApplication::focusWidget() == nullptr) return;
    if (c->canTakeFocus()) {
        userAction([&] { c->setFocus(); });
    } else if (Control* a = form_->activeControl()) {
        if (QWidget* w = widgetOf(*a)) {
            SyncScope s(syncing_, w);
            w->setFocus(Qt::OtherFocusReason);
        }
    }
}

}  // namespace qtui
