// The Qt host with real widgets on the offscreen platform: widgets at the controls' places, the
// user's input raising the model's events, modal dialogs, message boxes and timers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/qt/form_window.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/await_window.h"
#include "platform/qt/tests/sample_form.h"
#include "platform/qt/tests/qt_test_support.h"
#include "testing/removed_current_folder.h"

namespace {

using qt_test::SampleDialog;
using qt_test::SampleForm;

// The windows these tests await show at once: two seconds without one fails the test.
void when(std::function<bool()> ready, std::function<void()> act) { qt_test::when(std::move(ready), std::move(act), 2000); }

QMessageBox* openMessageBox() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

class QtHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<SampleForm>(host);
        form->load();
        form->show();
        window = host.windowOf(*form);
        ASSERT_NE(window, nullptr);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        host.unloadAll();
        form.reset();
        QCoreApplication::processEvents();
    }
    template <class W>
    W* widget(const forms::Control& c) {
        auto* w = dynamic_cast<W*>(host.widgetOf(c));
        EXPECT_NE(w, nullptr) << c.displayName();
        return w;
    }
    int px(double twips) const { return static_cast<int>(std::lround(twips / host.twipsPerPixel())); }

    forms::QtHost host;
    std::unique_ptr<SampleForm> form;
    qtui::FormWindow* window = nullptr;
};

TEST_F(QtHostTest, EveryControlHasItsWidgetAtItsTwipPlace) {
    EXPECT_DOUBLE_EQ(host.twipsPerPixel(), 15.0);   // the offscreen screen has 96 dpi
    struct Place {
        const forms::Control& control;
        const char* widgetClass;
        const QWidget* parent;
    };
    const Place places[] = {
        {form->frameName, "QGroupBox", window->client()},
        {form->labelName, "QLabel", host.widgetOf(form->frameName)},   // inside its frame
        {form->textBoxName, "QLineEdit", host.widgetOf(form->frameName)},
        {form->textBoxNotes, "QTextEdit", window->client()},
        {form->buttonGo, "QPushButton", window->client()},
        {form->checkBoxAgree, "QCheckBox", window->client()},
        {form->radioButtonSize(2), "QRadioButton", window->client()},
        {form->listBoxItems, "QListWidget", window->client()},
        {form->scrollBarLevel, "QScrollBar", window->client()},
    };
    for (const Place& p : places) {
        QWidget* w = host.widgetOf(p.control);
        ASSERT_NE(w, nullptr) << p.control.displayName();
        EXPECT_STREQ(w->metaObject()->className(), p.widgetClass) << p.control.displayName();
        EXPECT_EQ(w->parentWidget(), p.parent) << p.control.displayName();
        EXPECT_EQ(w->geometry(), QRect(px(p.control.left()), px(p.control.top()), px(p.control.width()),
                                       px(p.control.height())))
            << p.control.displayName();
        EXPECT_TRUE(w->isVisible()) << p.control.displayName();
    }
    // The window: caption, a fixed inner size that leaves room for the menu bar.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Sample Form"));
    EXPECT_EQ(window->client()->size(), QSize(px(form->scaleWidth()), px(form->scaleHeight())));
    ASSERT_NE(window->menuBar(), nullptr);
    EXPECT_EQ(window->client()->y(), window->menuBar()->height());
    // Captions keep their access keys for the buttons; a label shows none.
    EXPECT_EQ(widget<QPushButton>(form->buttonGo)->text(), QStringLiteral("&Go"));
    EXPECT_EQ(widget<QLabel>(form->labelName)->text(), QStringLiteral("Name:"));
    EXPECT_EQ(widget<QListWidget>(form->listBoxItems)->count(), 3);
}

TEST_F(QtHostTest, PropertyChangesInCodeUpdateTheWidgetsAndRaiseOneEvent) {
    form->textBoxName.setText("Ann");
    form->textBoxNotes.setText("first\r\nsecond");
    form->buttonGo.move(4320, 300, 1800, 450);
    form->checkBoxAgree.setVisible(false);
    form->labelStatus.setCaption("Ready");
    form->listBoxItems.addItem("Cherries");
    QCoreApplication::processEvents();
    EXPECT_EQ(widget<QLineEdit>(form->textBoxName)->text(), QStringLiteral("Ann"));
    EXPECT_EQ(widget<QTextEdit>(form->textBoxNotes)->toPlainText(), QStringLiteral("first\nsecond"));
    EXPECT_EQ(host.widgetOf(form->buttonGo)->geometry(), QRect(288, 20, 120, 30));
    EXPECT_FALSE(host.widgetOf(form->checkBoxAgree)->isVisible());
    EXPECT_EQ(widget<QLabel>(form->labelStatus)->text(), QStringLiteral("Ready"));
    EXPECT_EQ(widget<QListWidget>(form->listBoxItems)->count(), 4);
    EXPECT_EQ(form->log, std::vector<std::string>{"textBoxName_Change Ann"});   // raised once, by the model
}

TEST_F(QtHostTest, ClicksOnWidgetsRaiseTheModelsEvents) {
    QTest::mouseClick(host.widgetOf(form->buttonGo), Qt::LeftButton);
    QTest::mouseClick(host.widgetOf(form->checkBoxAgree), Qt::LeftButton);
    QTest::mouseClick(host.widgetOf(form->radioButtonSize(1)), Qt::LeftButton);
    QTest::mouseClick(host.widgetOf(form->radioButtonSize(2)), Qt::LeftButton);
    QTest::mouseClick(host.widgetOf(form->labelStatus), Qt::LeftButton);
    auto* list = widget<QListWidget>(form->listBoxItems);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(form->log, (std::vector<std::string>{"buttonGo_Click", "checkBoxAgree_Click 1", "radioButtonSize_Click 1",
                                                    "radioButtonSize_Click 2", "labelStatus_Click",
                                                    "listBoxItems_Click 1"}));
    // The model cleared the sibling; the widgets show what the model holds.
    EXPECT_FALSE(form->radioButtonSize(1).value());
    EXPECT_FALSE(widget<QRadioButton>(form->radioButtonSize(1))->isChecked());
    EXPECT_TRUE(widget<QRadioButton>(form->radioButtonSize(2))->isChecked());
    EXPECT_EQ(widget<QCheckBox>(form->checkBoxAgree)->checkState(), Qt::Checked);
    EXPECT_TRUE(list->item(1)->isSelected());
    EXPECT_EQ(form->activeControl(), &form->listBoxItems);
}

TEST_F(QtHostTest, AClickOnADisabledOrBlockedControlRaisesNothing) {
    form->checkBoxAgree.setEnabled(false);
    QTest::mouseClick(host.widgetOf(form->checkBoxAgree), Qt::LeftButton);
    {
        forms::Host::BusyScope busy(host);   // long work: only its Cancel would get through
        QTest::mouseClick(host.widgetOf(form->buttonGo), Qt::LeftButton);
        QTest::mouseClick(host.widgetOf(form->radioButtonSize(0)), Qt::LeftButton);
    }
    EXPECT_TRUE(form->log.empty());
    EXPECT_FALSE(widget<QRadioButton>(form->radioButtonSize(0))->isChecked());
}

TEST_F(QtHostTest, TypingGoesThroughKeyDownAndKeyPress) {
    QWidget* box = host.widgetOf(form->textBoxName);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, "an3n");
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_E);
    QTest::keyClick(box, Qt::Key_7, Qt::KeypadModifier);
    EXPECT_EQ(form->textBoxName.text(), "ANE");   // upper-cased, digits refused by KeyPress
    EXPECT_EQ(widget<QLineEdit>(form->textBoxName)->text(), QStringLiteral("ANE"));
    EXPECT_EQ(widget<QLineEdit>(form->textBoxName)->cursorPosition(), 3);
    EXPECT_EQ(form->keyDowns, (std::vector<int>{'A', 'N', '3', 'N', forms::key::Backspace, 'E', forms::key::Numpad0 + 7}));
}

TEST_F(QtHostTest, EnterPressesTheDefaultButtonAndTabMovesTheFocus) {
    QWidget* notes = host.widgetOf(form->textBoxNotes);
    QTest::mouseClick(notes, Qt::LeftButton);
    ASSERT_EQ(form->activeControl(), &form->textBoxNotes);
    QTest::keyClicks(notes, "hi");
    QTest::keyClick(notes, Qt::Key_Return);   // the default button, from a multi-line box too
    EXPECT_EQ(form->textBoxNotes.text(), "hi");
    ASSERT_FALSE(form->log.empty());
    EXPECT_EQ(form->log.back(), "buttonGo_Click");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form->activeControl(), &form->buttonGo);
    EXPECT_EQ(QApplication::focusWidget(), host.widgetOf(form->buttonGo));
}

TEST_F(QtHostTest, AccessKeysClickTheirControlsAndMenusRunTheirClicks) {
    QTest::keyClick(window, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(form->checkBoxAgree.value(), 1);
    window->actionOf(form->menuOpen)->trigger();
    EXPECT_EQ(form->log, (std::vector<std::string>{"checkBoxAgree_Click 1", "menuOpen_Click"}));
    EXPECT_EQ(window->actionOf(form->menuExit)->text(), QStringLiteral("E&xit"));
    EXPECT_TRUE(window->actionOf(form->separator1)->isSeparator());
    form->menuOpen.setEnabled(false);
    EXPECT_FALSE(window->actionOf(form->menuOpen)->isEnabled());
}

TEST_F(QtHostTest, ScrollBarStepsGoThroughTheModel) {
    auto* bar = widget<QScrollBar>(form->scrollBarLevel);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(form->scrollBarLevel.value(), 3);
    EXPECT_EQ(bar->value(), 3);
    // An inverted bar (Min > Max) shows Min at its left end, and the right arrow, clicked with
    // the mouse, still moves toward Max.
    form->scrollBarLevel.setMin(10);
    form->scrollBarLevel.setMax(1);
    form->scrollBarLevel.setValue(10);
    EXPECT_TRUE(bar->invertedAppearance());
    const auto part = qt_test::scrollBarParts(bar);
    EXPECT_LT(part(QStyle::SC_ScrollBarSlider).center().x(), bar->width() / 2);   // 10 at the left
    QTest::mouseClick(bar, Qt::LeftButton, {}, part(QStyle::SC_ScrollBarAddLine).center());
    EXPECT_EQ(form->scrollBarLevel.value(), 9);
    QTest::mouseClick(bar, Qt::LeftButton, {}, part(QStyle::SC_ScrollBarSubLine).center());
    EXPECT_EQ(form->scrollBarLevel.value(), 10);
    EXPECT_EQ(bar->value(), 10);
}

TEST_F(QtHostTest, AModalDialogReturnsWhenItsOkButtonIsClicked) {
    SampleDialog dialog(host);
    dialog.load();
    when([&] { return QApplication::activeModalWidget() == host.windowOf(dialog); },
         [&] {
             QWidget* box = host.widgetOf(dialog.textBoxValue);
             QTest::keyClicks(box, "42");
             QTest::keyClick(box, Qt::Key_Return);   // the default button
         });
    dialog.showModal();
    EXPECT_TRUE(dialog.okChosen);
    EXPECT_TRUE(dialog.isLoaded());
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(dialog.textBoxValue.text(), "42");
    EXPECT_EQ(host.windowOf(dialog)->windowTitle(), QStringLiteral("Enter a Value"));
    dialog.unload();
}

// A modal dialog opened by a click in a window belongs to that window (the window manager keeps
// it above its owner), and a click on the window it blocks brings the dialog back to the front.
TEST_F(QtHostTest, AModalDialogBelongsToTheWindowThatOpenedItAndStaysAboveIt) {
    SampleDialog dialog(host);
    dialog.load();
    bool checked = false;
    form->buttonGo.onClick = [&] { dialog.showModal(); };
    when([&] { return QApplication::activeModalWidget() == host.windowOf(dialog); },
         [&] {
             checked = true;
             QWidget* dialogWindow = host.windowOf(dialog);
             ASSERT_NE(dialogWindow->windowHandle(), nullptr);
             EXPECT_EQ(dialogWindow->windowHandle()->transientParent(), window->windowHandle());
             QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, window->height() - 5));
             window->activateWindow();
             for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
             EXPECT_EQ(QApplication::activeWindow(), dialogWindow);
             EXPECT_TRUE(dialogWindow->isVisible());
             dialog.unload();
         });
    QTest::mouseClick(host.widgetOf(form->buttonGo), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(checked);
}

TEST_F(QtHostTest, AModalDialogClosedByItsCloseBoxIsUnloaded) {
    forms::FormRef<SampleDialog> ref(host);
    ref->textBoxValue.setText("kept?");
    when([&] { return ref.isLoaded() && QApplication::activeModalWidget() == host.windowOf(*ref); },
         [&] { host.windowOf(*ref)->close(); });
    ref->showModal();
    EXPECT_FALSE(ref.isLoaded());
    EXPECT_EQ(ref->textBoxValue.text(), "");   // a fresh instance
    ref.unload();
    QCoreApplication::processEvents();
}

TEST_F(QtHostTest, ATimerFiresInsideAModalLoop) {
    forms::FormRef<SampleDialog> ref(host);
    ref->timerClose.setInterval(30);
    ref->timerClose.setEnabled(true);
    QElapsedTimer t;
    t.start();
    ref->showModal();   // the tick unloads the dialog, which ends the modal show
    EXPECT_FALSE(ref.isLoaded());
    EXPECT_GE(t.elapsed(), 25);
    EXPECT_LT(t.elapsed(), 2000);
}

TEST_F(QtHostTest, MessageBoxesOfferExactlyTheirButtonSet) {
    struct Case {
        forms::MsgButtons buttons;
        QStringList captions;
        const char* click;
        forms::MsgResult result;
    };
    const Case cases[] = {
        {forms::MsgButtons::OK, {"OK"}, "OK", forms::MsgResult::OK},
        {forms::MsgButtons::OKCancel, {"OK", "Cancel"}, "Cancel", forms::MsgResult::Cancel},
        {forms::MsgButtons::YesNo, {"&Yes", "&No"}, "&No", forms::MsgResult::No},
        {forms::MsgButtons::YesNo, {"&Yes", "&No"}, "&Yes", forms::MsgResult::Yes},
        {forms::MsgButtons::RetryCancel, {"&Retry", "Cancel"}, "&Retry", forms::MsgResult::Retry},
    };
    for (const Case& c : cases) {
        QStringList seen;
        QString title, text;
        when([] { return openMessageBox() != nullptr; },
             [&] {
                 QMessageBox* box = openMessageBox();
                 title = box->windowTitle();
                 text = box->text();
                 for (QAbstractButton* b : box->buttons()) seen << b->text();
                 for (QAbstractButton* b : box->buttons())
                     if (b->text() == QString::fromLatin1(c.click)) b->click();
             });
        const forms::MsgResult r = host.msgBox("Line one\r\nA r e  you sure ?", c.buttons, forms::MsgIcon::Question, "Title");
        EXPECT_EQ(r, c.result) << c.click;
        seen.sort();
        QStringList want = c.captions;
        want.sort();
        EXPECT_EQ(seen, want);
        EXPECT_EQ(title, QStringLiteral("Title"));
        EXPECT_EQ(text, QStringLiteral("Line one\nA r e  you sure ?"));
    }
}

TEST_F(QtHostTest, AYesNoBoxCannotBeEscapedOrClosed) {
    bool stillOpen = false;
    when([] { return openMessageBox() != nullptr; },
         [&] {
             QMessageBox* box = openMessageBox();
             QTest::keyClick(box, Qt::Key_Escape);
             box->close();
             QCoreApplication::processEvents();
             stillOpen = openMessageBox() == box && box->isVisible();
             for (QAbstractButton* b : box->buttons())
                 if (b->text() == QStringLiteral("&Yes")) b->click();
         });
    EXPECT_EQ(host.msgBox("Save?", forms::MsgButtons::YesNo, forms::MsgIcon::Question, "Vantrel"), forms::MsgResult::Yes);
    EXPECT_TRUE(stillOpen);
    // An OK/Cancel box closed by Escape answers Cancel.
    when([] { return openMessageBox() != nullptr; }, [] { QTest::keyClick(openMessageBox(), Qt::Key_Escape); });
    EXPECT_EQ(host.msgBox("Go on?", forms::MsgButtons::OKCancel, forms::MsgIcon::None, ""), forms::MsgResult::Cancel);
}

// Enter answers with the box's default button, which holds the focus as the box opens: the first
// button unless the program names the second (a question whose first answer deletes or replaces
// data).
TEST_F(QtHostTest, EnterPressesTheDefaultButtonTheBoxNames) {
    using B = forms::MsgButtons;
    using D = forms::MsgDefault;
    using R = forms::MsgResult;
    struct Case {
        B buttons;
        D defaultButton;
        const char* focused;
        R enter;
    };
    const Case cases[] = {
        {B::YesNo, D::First, "&Yes", R::Yes},          {B::YesNo, D::Second, "&No", R::No},
        {B::OKCancel, D::First, "OK", R::OK},          {B::OKCancel, D::Second, "Cancel", R::Cancel},
        {B::RetryCancel, D::Second, "Cancel", R::Cancel}, {B::OK, D::Second, "OK", R::OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused);
        QString focused;
        when([] { return openMessageBox() != nullptr; },
             [&] {
                 QMessageBox* box = openMessageBox();
                 // A box that Enter left open is answered by its first button, so the test goes on.
                 QTimer::singleShot(3000, box, [box] { box->buttons().front()->click(); });
                 QWidget* f = box->focusWidget();
                 if (auto* b = qobject_cast<QAbstractButton*>(f)) focused = b->text();
                 QTest::keyClick(f ? f : box, Qt::Key_Return);
             });
        EXPECT_EQ(host.msgBox("File Already Exists : Poll.txt Overwrite it?", c.buttons, forms::MsgIcon::None,
                              "File Information", c.defaultButton),
                  c.enter);
        EXPECT_EQ(focused, QString::fromLatin1(c.focused));
    }
}

TEST_F(QtHostTest, TicksWaitWhileAMessageBoxIsOpen) {
    forms::FormRef<SampleDialog> ref(host);
    ref->timerClose.setInterval(10);
    ref->timerClose.setEnabled(true);
    ref->show();
    bool loadedWhileBoxOpen = false;
    when([] { return openMessageBox() != nullptr; },
         [&] {
             QTest::qWait(60);   // well past the interval
             loadedWhileBoxOpen = ref.isLoaded();
             openMessageBox()->buttons().front()->click();
         });
    host.msgBox("Wait", forms::MsgButtons::OK, forms::MsgIcon::None, "Hold");
    EXPECT_TRUE(loadedWhileBoxOpen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ref.isLoaded(); }, 1000));
    EXPECT_FALSE(ref.isLoaded());   // delivered once the box closed
}

TEST_F(QtHostTest, ThePictureBoxShowsWhatTheModelDraws) {
    form->pictureBoxSketch.setBackColor(forms::colors::White);
    form->pictureBoxSketch.line(0, 0, form->pictureBoxSketch.scaleWidth(), form->pictureBoxSketch.scaleHeight(),
                                forms::colors::Red);
    QCoreApplication::processEvents();
    const QImage img = host.widgetOf(form->pictureBoxSketch)->grab().toImage();
    const QPoint mid(img.width() / 2, img.height() / 2);
    bool red = false;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const QColor c = img.pixelColor(mid + QPoint(dx, dy));
            if (c.red() > 200 && c.green() < 80) red = true;
        }
    EXPECT_TRUE(red);
    EXPECT_EQ(img.pixelColor(img.width() - 5, 4), QColor(Qt::white));
}

TEST_F(QtHostTest, UnloadingAFormFromItsOwnButtonClosesItsWindow) {
    forms::FormRef<SampleDialog> ref(host);
    ref->show();
    QPointer<qtui::FormWindow> w = host.windowOf(*ref);
    QTest::mouseClick(host.widgetOf(ref->buttonCancel), Qt::LeftButton);   // its handler unloads
    EXPECT_FALSE(ref.isLoaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(QtHostTest, ThePointerIsTheHourglassUntilSetBack) {
    host.setPointer(forms::Pointer::Hourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    host.setPointer(forms::Pointer::Hourglass);
    host.setPointer(forms::Pointer::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(QtHostTest, FontsMapToInstalledFamiliesAndSymbolFontsAreOffered) {
    const std::vector<std::string> fonts = host.screenFonts();
    for (const char* name : {"MS Sans Serif", "Arial", "Courier", "Wingdings", "Monotype Sorts"})
        EXPECT_NE(std::find(fonts.begin(), fonts.end(), name), fonts.end()) << name;
    form->buttonGo.setFontName("Courier");
    form->buttonGo.setFontSize(12);
    const QFont f = host.widgetOf(form->buttonGo)->font();
    EXPECT_TRUE(QFontInfo(f).fixedPitch());
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 12.0);
    form->buttonGo.setFontName("Wingdings");
    form->buttonGo.setCaption("l");
    EXPECT_EQ(widget<QPushButton>(form->buttonGo)->text(), QString::fromUtf8("●"));
    EXPECT_GT(host.textWidth(forms::Font{"Arial", 12, false, false, false}, "ABCDEFGHI abcdefghi0"),
              host.textWidth(forms::Font{"Arial", 8.25, false, false, false}, "ABCDEFGHI abcdefghi0"));
}

// A drop-down list is as wide as its longest entry, whatever the box's width: a font name longer
// than the box shows whole when the list drops down, in the font the box is drawn with and in a
// style whose list drops down in place as well as in one whose list is a pop-up menu.
TEST_F(QtHostTest, ADropDownListShowsItsLongestEntryWhole) {
    struct FontForm : forms::Form {
        forms::ComboBox comboBoxFontName{*this, "comboBoxFontName"};
        explicit FontForm(forms::Host& h) : Form(h, "FontForm") {
            move(600, 600, 4000, 2000);
            comboBoxFontName.setStyle(forms::ComboStyle::DropDownList);
            comboBoxFontName.move(120, 120, 1500, 315);
        }
    };
    const std::vector<std::string> entries = {"Arial", "Nimbus Sans Narrow Extra Condensed Oblique Display",
                                              "DejaVu Sans Mono Book"};
    for (const char* styleName : {"Fusion", "Windows"})
        for (double size : {8.25, 12.0}) {
            SCOPED_TRACE(std::string(styleName) + " " + std::to_string(size));
            std::unique_ptr<QStyle> style(QStyleFactory::create(QString::fromLatin1(styleName)));
            ASSERT_NE(style, nullptr);
            FontForm f(host);
            f.load();
            f.show();
            auto* box = widget<QComboBox>(f.comboBoxFontName);
            ASSERT_NE(box, nullptr);
            box->setStyle(style.get());
            f.comboBoxFontName.setFontSize(size);
            for (const std::string& e : entries) f.comboBoxFontName.addItem(e);
            QCoreApplication::processEvents();
            ASSERT_EQ(box->count(), 3);
            box->showPopup();
            QCoreApplication::processEvents();
            QAbstractItemView* list = box->view();
            ASSERT_TRUE(list->isVisible());
            for (int i = 0; i < box->count(); ++i) {
                QStyleOptionViewItem option;
                option.initFrom(list);
                option.rect = QRect();   // the size the entry asks for, not the list's
                option.font = list->font();
                const QModelIndex index = list->model()->index(i, 0);
                EXPECT_LE(list->itemDelegateForIndex(index)->sizeHint(option, index).width(),
                          list->viewport()->width())
                    << box->itemText(i).toStdString();
            }
            EXPECT_GE(list->window()->width(), box->width()) << "never narrower than the box";
            qt_test::saveScreenshot(list->window(), std::string("drop_down_list_") + styleName + "_" +
                                                        std::to_string(static_cast<int>(size)));
            box->hidePopup();
            f.unload();
            QCoreApplication::processEvents();
        }
}

}  // namespace

namespace {
int raiseWarnings = 0;
QtMessageHandler previousHandler = nullptr;
void countRaises(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QStringLiteral("raise()"))) ++raiseWarnings;
    if (previousHandler) previousHandler(type, context, message);
}
}  // namespace

// A progress window shown again at every step of long work (as the programs do) neither raises
// nor activates a window once it shows: no raise request reaches the platform.
TEST_F(QtHostTest, ProgressUpdatesNeverRaiseWindows) {
    forms::FormRef<SampleDialog> progress(host);
    progress->show();
    QCoreApplication::processEvents();
    raiseWarnings = 0;
    previousHandler = qInstallMessageHandler(countRaises);
    for (int step = 1; step <= 200; ++step) {
        progress->show();
        progress->textBoxValue.setText(std::to_string(step));
        if (step % 50 == 0) form->show();   // the owner shown again in between
        host.doEvents();
    }
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
    EXPECT_LE(raiseWarnings, 8);   // at most the few real activations, never one per step
    EXPECT_EQ(progress->textBoxValue.text(), "200");
    progress.unload();
    QCoreApplication::processEvents();
}

// The platform's caret and selection keys work in a text box, and the model learns the selection:
// Shift+Home selects back to the start, Ctrl+A selects all, Shift+Left shrinks the selection.
TEST_F(QtHostTest, TextBoxesKeepThePlatformsSelectionKeys) {
    QLineEdit* edit = widget<QLineEdit>(form->textBoxName);
    form->textBoxName.setFocus();
    QTest::keyClicks(edit, QStringLiteral("Hello world"));
    ASSERT_EQ(form->textBoxName.text(), "HELLO WORLD");   // its KeyPress upper-cases
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int selStart, selLength;
    };
    const Step steps[] = {
        {Qt::Key_Home, Qt::ShiftModifier, 0, 11},
        {Qt::Key_End, Qt::NoModifier, 11, 0},
        {Qt::Key_Left, Qt::ShiftModifier, 10, 1},
        {Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, 6, 5},
        {Qt::Key_A, Qt::ControlModifier, 0, 11},
        {Qt::Key_Right, Qt::NoModifier, 11, 0},
    };
    for (const Step& s : steps) {
        QTest::keyClick(edit, s.key, s.mods);
        EXPECT_EQ(form->textBoxName.selStart(), s.selStart) << s.key;
        EXPECT_EQ(form->textBoxName.selLength(), s.selLength) << s.key;
    }
    // Typing replaces what the keys selected, through the model.
    QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClicks(edit, QStringLiteral("Hi"));
    EXPECT_EQ(form->textBoxName.text(), "HI");
    EXPECT_EQ(edit->text(), QStringLiteral("HI"));
}

// A message box is wide enough for its whole title, however short its text.
TEST_F(QtHostTest, AMessageBoxKeepsRoomForItsWholeTitle) {
    const std::string title = "Import Record locked by another user.";
    int width = 0;
    when([] { return openMessageBox() != nullptr && openMessageBox()->isVisible(); },
         [&] {
             width = openMessageBox()->width();
             openMessageBox()->buttons().front()->click();
         });
    host.msgBox("Ok?", forms::MsgButtons::YesNo, forms::MsgIcon::None, title);
    EXPECT_GE(width, qtui::messageBoxTitleRoom(QString::fromStdString(title)));
    EXPECT_GT(qtui::messageBoxTitleRoom(QString::fromStdString(title)), QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromStdString(title)));
}

// Help: the page of each program's key is installed beside the program, and where no browser can be
// started it shows in the program's own window; it tells the keys, how a question is made required
// and where printouts go without a printer. The pages are plain HTML without scripts.
TEST_F(QtHostTest, EachProgramsHelpPageShowsWithoutABrowser) {
    struct Case {
        const char* key;
        const char* programFolder;
        std::vector<QString> tells;
    };
    const std::vector<Case> cases = {
        {"Vantrel", "interview", {"Select Survey", "F7", "F8", "Page Down", "If Not Answered", "documents folder"}},
        {"Tabulon", "tabulon", {"Open Survey", "Respondent's Answers", "Frequency", "If Not Answered", "documents folder"}},
        {"Quillmark", "quillmark", {"New Survey", "Skip Patterns", "If Not Answered", "documents folder"}},
    };
    // No browser on the search path: the program shows the page itself.
    const std::string noPrograms = qt_test::freshFolder("help_test", "no_programs");
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", noPrograms.c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::filesystem::path installed =
            std::filesystem::path(SURVEY_BUILD_DIR) / c.programFolder / "help" / (std::string(c.key) + ".html");
        ASSERT_TRUE(std::filesystem::is_regular_file(installed)) << installed;
        std::ifstream in(installed);
        const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(html.find("<script"), std::string::npos);

        host.showHelp("SURVEY.HLP", c.key);
        QDialog* page = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("helpPage") && w->isVisible()) page = qobject_cast<QDialog*>(w);
        ASSERT_NE(page, nullptr) << "no help window";
        EXPECT_EQ(page->windowTitle(), QString::fromLatin1(c.key) + QStringLiteral(" Help"));
        auto* text = page->findChild<QTextBrowser*>(QStringLiteral("helpText"));
        ASSERT_NE(text, nullptr);
        const QString shown = text->toPlainText();
        for (const QString& t : c.tells) EXPECT_TRUE(shown.contains(t)) << t.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("not available")));
        qt_test::saveScreenshot(page, std::string("help_") + c.key);
        page->close();
        QCoreApplication::processEvents();
    }
    setenv("PATH", savedPath.c_str(), 1);
}

namespace {

// The title the window system gets for `w`: an empty one shows the application's name there.
QString titleForWindowSystem(QWidget* w) {
    EXPECT_NE(w->windowHandle(), nullptr);
    return w->windowHandle() ? w->windowHandle()->title() : QString();
}

}  // namespace

// A message box or window the program gives an empty title shows an empty title bar, not the
// program's name; a title given later shows, and taking it away empties the bar again.
TEST_F(QtHostTest, AnEmptyTitleStaysEmpty) {
    struct Case {
        const char* title;
        QString shown;   // trimmed, as the title bar draws it
    };
    const Case cases[] = {{"", QString()}, {"Title", QStringLiteral("Title")}};
    for (const Case& c : cases) {
        QString widgetTitle, systemTitle = QStringLiteral("unset");
        when([] { return openMessageBox() != nullptr && openMessageBox()->isVisible(); },
             [&] {
                 widgetTitle = openMessageBox()->windowTitle();
                 systemTitle = titleForWindowSystem(openMessageBox());
                 openMessageBox()->buttons().front()->click();
             });
        host.msgBox("This disk already processed!", forms::MsgButtons::OK, forms::MsgIcon::Exclamation, c.title);
        EXPECT_EQ(widgetTitle, QString::fromLatin1(c.title));
        EXPECT_FALSE(systemTitle.isEmpty()) << "the window system would show the program's name";
        EXPECT_EQ(systemTitle.trimmed(), c.shown);
    }

    SampleDialog dialog(host);
    dialog.setCaption("");
    dialog.load();
    dialog.show();
    QCoreApplication::processEvents();
    QWidget* w = host.windowOf(dialog);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QString());
    EXPECT_FALSE(titleForWindowSystem(w).isEmpty());
    EXPECT_EQ(titleForWindowSystem(w).trimmed(), QString());
    dialog.setCaption("Select a Survey");
    EXPECT_EQ(titleForWindowSystem(w), QStringLiteral("Select a Survey"));
    dialog.setCaption("");
    EXPECT_FALSE(titleForWindowSystem(w).isEmpty());
    EXPECT_EQ(titleForWindowSystem(w).trimmed(), QString());
    dialog.unload();
}

namespace {

// The open file dialog on screen, once it shows.
QFileDialog* openFileDialogWidget() { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }

// Types `name` into the file dialog's name box and confirms it with Enter.
void typeNameAndConfirm(const QString& name) {
    QFileDialog* dialog = openFileDialogWidget();
    ASSERT_NE(dialog, nullptr);
    auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, name);
    QTest::keyClick(box, Qt::Key_Return);
}

// The names the open file dialog lists in its folder, sorted; waits up to 5 s for the list to
// read `expected`.
std::vector<std::string> dialogListing(const std::vector<std::string>& expected) {
    std::vector<std::string> names;
    QElapsedTimer clock;
    clock.start();
    do {
        QTest::qWait(20);
        names.clear();
        QFileDialog* dialog = openFileDialogWidget();
        if (dialog == nullptr) break;
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        if (view == nullptr || view->model() == nullptr) break;
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
            names.push_back(model->index(row, 0, view->rootIndex()).data().toString().toStdString());
        std::sort(names.begin(), names.end());
    } while (names != expected && clock.elapsed() < 5000);
    return names;
}

}  // namespace

// The save and open dialogs list files by the pattern rule of the forms' file lists: "*.sdb" shows
// a survey named with a dot ("Sales.sdb4", made from "Sales.2024") and its twin in another case,
// never a copy whose last extension is its own; "All files" then shows every file.
TEST_F(QtHostTest, FileDialogsListSurveysNamedWithADot) {
    const std::string folder = qt_test::freshFolder("qt_host", "survey_list");
    const std::vector<std::string> all = {"POLL.SDB.old", "Poll.sdb",   "SALES.sdb4", "Sales.2024",
                                          "Sales.rdb4",   "Sales.sdb4", "notes.txt",  "poll.sdb.bak", "poll.sdb~"};
    for (const std::string& name : all) std::ofstream(folder + "/" + name) << name;
    const std::vector<std::string> surveys = {"Poll.sdb", "SALES.sdb4", "Sales.sdb4", "poll.sdb~"};
    struct Case {
        bool save;
        const char* title;
    };
    for (const Case& c : {Case{true, "Distribute Survey To"}, Case{false, "Open"}}) {
        SCOPED_TRACE(c.title);
        forms::FileDialogOptions options;
        options.title = c.title;
        options.fileName = c.save ? "Sales.sdb4" : "*.sdb";
        options.filter = "*.sdb";
        options.initialFolder = folder;
        std::vector<std::string> listed, listedAll;
        when([] { return openFileDialogWidget() != nullptr && openFileDialogWidget()->isVisible(); },
             [&] {
                 listed = dialogListing(surveys);
                 if (c.save) {
                     EXPECT_TRUE(qt_test::grabScreenshot(openFileDialogWidget(), "qt_host_distribute_survey_to_dotted"));
                 }
                 // "All files" chosen with the keyboard in the file-type box.
                 auto* types = openFileDialogWidget()->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                 if (types != nullptr) {
                     types->setFocus();
                     QTest::keyClick(types, Qt::Key_Down);
                     listedAll = dialogListing(all);
                 }
                 openFileDialogWidget()->reject();
             });
        const std::optional<std::string> chosen = c.save ? host.saveFileDialog(options) : host.openFileDialog(options);
        EXPECT_FALSE(chosen.has_value());
        EXPECT_EQ(listed, surveys);
        EXPECT_EQ(listedAll, all);
    }
}

// A save or open dialog whose folder has gone, or that starts in the current folder after that was
// removed, opens in the nearest folder above it that is there; the save dialog offers its name.
TEST_F(QtHostTest, FileDialogsOpenAboveAFolderThatHasGone) {
    const std::string top = std::filesystem::canonical(qt_test::freshFolder("qt_host", "gone_folders")).string();
    std::filesystem::create_directories(top + "/surveys");
    struct Case {
        const char* name;
        bool save;
        std::string initialFolder, fileName;
        bool removedCurrentFolder;
        std::string opened;
    };
    const std::vector<Case> cases = {
        {"save, folder removed", true, top + "/surveys/gone", "poll.jdb", false, top + "/surveys"},
        {"open, folder removed with its parent", false, top + "/gone/deeper", "*.pos", false, top},
        {"save, survey beside the removed current folder", true, "", "Poll.sdb", true, top + "/surveys"},
        {"open in the removed current folder", false, "", "*.pos", true, top + "/surveys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<survey_testing::InRemovedFolder> gone;
        if (c.removedCurrentFolder) gone.emplace(top + "/surveys/started", top + "/surveys/started");
        forms::FileDialogOptions options;
        options.title = c.save ? "Save As" : "Open";
        options.fileName = c.fileName;
        options.filter = c.save ? "*.jdb" : "*.pos";
        options.initialFolder = c.initialFolder;
        QString folder, name;
        when([] { return openFileDialogWidget() != nullptr && openFileDialogWidget()->isVisible(); },
             [&] {
                 QFileDialog* dialog = openFileDialogWidget();
                 folder = dialog->directory().absolutePath();
                 if (auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name = box->text();
                 dialog->reject();
             });
        const std::optional<std::string> chosen = c.save ? host.saveFileDialog(options) : host.openFileDialog(options);
        EXPECT_FALSE(chosen.has_value());
        EXPECT_EQ(folder.toStdString(), c.opened);
        if (c.save) {
            EXPECT_EQ(name.toStdString(), c.fileName);
        }
    }
}

// "*" and "?" are characters of a Linux file name: a name typed into the save or open dialog is
// the file chosen, not a pattern, and a file the pattern would match is not taken instead.
TEST_F(QtHostTest, FileDialogsTakeNamesWithWildcardCharactersAsTheyStand) {
    const std::string folder = qt_test::freshFolder("qt_host", "wildcard_names");
    std::ofstream(folder + "/q?m.pos") << "posting";
    std::ofstream(folder + "/qam.pos") << "look-alike";
    struct Case {
        bool save;
        std::string typed;
    };
    for (const Case& c : {Case{true, "what?.jdb"}, Case{true, "a*b.jdb"}, Case{false, "q?m.pos"}}) {
        SCOPED_TRACE(c.typed);
        forms::FileDialogOptions options;
        options.title = c.save ? "Save As" : "Open";
        options.fileName = c.save ? "poll.jdb" : "*.pos";
        options.filter = c.save ? "*.jdb" : "*.pos";
        options.initialFolder = folder;
        when([] { return openFileDialogWidget() != nullptr && openFileDialogWidget()->isVisible(); },
             [&] { typeNameAndConfirm(QString::fromStdString(c.typed)); });
        const std::optional<std::string> chosen = c.save ? host.saveFileDialog(options) : host.openFileDialog(options);
        EXPECT_EQ(chosen, std::optional<std::string>(folder + "/" + c.typed));
        QWidget* left = openFileDialogWidget();
        if (left) left->close();   // a dialog that did not take the name must not hang the test
    }
}
