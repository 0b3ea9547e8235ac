// The table of control kinds and their bindings: every kind of the form model is shown by a
// binding (so a new kind without one fails here rather than in front of a user), and a form of
// every kind gets a widget for each control that has one.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <set>
#include <string>

#include "platform/forms/chart_control.h"
#include "platform/forms/forms.h"
#include "platform/qt/bindings/binding_registry.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"

namespace {

using forms::ControlKind;

// Every kind of the enumeration: kindName names each one, and nothing past the last.
std::vector<ControlKind> everyKind() {
    std::vector<ControlKind> kinds;
    for (int k = 0;; ++k) {
        const auto kind = static_cast<ControlKind>(k);
        if (std::string(forms::kindName(kind)) == "Control") break;
        kinds.push_back(kind);
    }
    return kinds;
}

bool hasNoWidget(ControlKind kind) { return kind == ControlKind::Timer || kind == ControlKind::Menu; }

// One control of every kind.
class EveryKindForm : public forms::Form {
public:
    forms::Menu menuFile{*this, "menuFile"};
    forms::Frame frame{*this, "frame"};
    forms::Label label{frame, "label"};
    forms::TextBox textBox{*this, "textBox"};
    forms::CommandButton button{*this, "button"};
    forms::CheckBox checkBox{*this, "checkBox"};
    forms::OptionButton optionButton{*this, "optionButton"};
    forms::ComboBox comboBox{*this, "comboBox"};
    forms::ListBox listBox{*this, "listBox"};
    forms::HScrollBar hScrollBar{*this, "hScrollBar"};
    forms::VScrollBar vScrollBar{*this, "vScrollBar"};
    forms::Image image{*this, "image"};
    forms::PictureBox pictureBox{*this, "pictureBox"};
    forms::Timer timer{*this, "timer"};
    forms::DriveListBox driveList{*this, "driveList"};
    forms::DirListBox dirList{*this, "dirList"};
    forms::FileListBox fileList{*this, "fileList"};
    forms::ChartControl chart{*this, "chart"};

    explicit EveryKindForm(forms::Host& host) : Form(host, "EveryKindForm") {
        setCaption("Every Kind");
        move(0, 0, 9000, 6000);
        menuFile.setCaption("&File");
        int top = 120;
        for (forms::Control* c : controls()) {
            if (hasNoWidget(c->kind())) continue;
            c->move(120, top, 3000, 300);
            top += c->container() ? 0 : 330;
        }
        frame.move(3300, 120, 3000, 1200);
        label.move(120, 300, 2000, 255);
    }
};

TEST(BindingRegistry, EveryControlKindHasABinding) {
    const std::vector<ControlKind> kinds = everyKind();
    ASSERT_GE(kinds.size(), 18u);
    for (ControlKind kind : kinds) {
        const qtui::BindingEntry* entry = qtui::bindingEntry(kind);
        ASSERT_NE(entry, nullptr) << "no binding for " << forms::kindName(kind);
        EXPECT_EQ(entry->kind, kind);
        // Only what has no widget of its own goes without a binding to make one.
        EXPECT_EQ(entry->make == nullptr, hasNoWidget(kind)) << forms::kindName(kind);
    }
}

TEST(BindingRegistry, AFormOfEveryKindShowsEachControlInItsWidget) {
    forms::QtHost host;
    EveryKindForm form(host);
    form.load();
    form.show();
    QCoreApplication::processEvents();
    std::set<ControlKind> seen;
    for (forms::Control* c : form.controls()) {
        seen.insert(c->kind());
        QWidget* w = host.widgetOf(*c);
        if (hasNoWidget(c->kind())) {
            EXPECT_EQ(w, nullptr) << c->displayName();
            continue;
        }
        ASSERT_NE(w, nullptr) << c->displayName();
        EXPECT_EQ(w->objectName(), QString::fromStdString(c->displayName()));
        EXPECT_TRUE(w->isVisible()) << c->displayName();
        EXPECT_EQ(host.windowOf(form)->controlOf(w), c);
    }
    // The form keeps up with the kinds: a new kind belongs on it.
    EXPECT_EQ(seen.size(), everyKind().size());
    host.unloadAll();
    QCoreApplication::processEvents();
}

// A text box that becomes multi-line changes its widget; typing reaches the model through the
// new one, and the old one says nothing more.
TEST(BindingRegistry, ATextBoxThatBecomesMultiLineTakesInputInItsNewWidget) {
    forms::QtHost host;
    EveryKindForm form(host);
    std::string changes;
    form.textBox.onChange = [&] { changes = form.textBox.text(); };
    form.load();
    form.show();
    QCoreApplication::processEvents();
    auto* line = qobject_cast<QLineEdit*>(host.widgetOf(form.textBox));
    ASSERT_NE(line, nullptr);
    form.textBox.setMultiLine(true);
    auto* edit = qobject_cast<QTextEdit*>(host.widgetOf(form.textBox));
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(host.windowOf(form)->controlOf(edit), &form.textBox);
    QTest::mouseClick(edit->viewport(), Qt::LeftButton);
    QTest::keyClicks(edit->viewport(), "ab");
    EXPECT_EQ(form.textBox.text(), "ab");
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("ab"));
    line->setText(QStringLiteral("stale"));   // the old widget, until it is deleted
    EXPECT_EQ(form.textBox.text(), "ab");
    EXPECT_EQ(changes, "ab");
    host.unloadAll();
    QCoreApplication::processEvents();
}

// A window goes some time after its form unloaded (it may be inside one of its widgets' signals
// at that moment): by then the form and its controls may be gone, and the widgets touch nothing
// of them any more.
TEST(BindingRegistry, AWindowThatOutlivesItsFormTouchesNothingOfIt) {
    forms::QtHost host;
    auto form = std::make_unique<EveryKindForm>(host);
    form->load();
    form->show();
    QCoreApplication::processEvents();
    QPointer<QWidget> chart = host.widgetOf(form->chart);
    QPointer<QWidget> picture = host.widgetOf(form->pictureBox);
    ASSERT_TRUE(chart && picture);
    form->unload();
    form.reset();   // the controls go before the window
    ASSERT_TRUE(chart && picture);
    chart->repaint();
    picture->repaint();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(chart);
    EXPECT_FALSE(picture);
}

}  // namespace
