// Load on first reference, unload ends the instance, show/hide/modal, activation, placement,
// busy state, fonts and frame metrics.
#include <gtest/gtest.h>

#include "platform/forms/tests/event_log_form.h"
#include "platform/testing/test_host.h"

namespace forms::testing {
namespace {

using Events = std::vector<std::string>;

// The fixtures point at each other: Station owns a FormRef to each form, and each form keeps a
// reference back to Station, where it records what happens to it. This declaration lets the form
// classes hold a Station&; their constructors are defined after Station because they use its
// members.
struct Station;

// A small access dialog: a text box with a design value of "", OK hides.
class formRespID : public Form {
public:
    formRespID(Host& host, Station& s);
    ~formRespID() override;
    TextBox textBoxID{*this, "textBoxID"};
    CommandButton buttonOK{*this, "buttonOK"};
    Station& station;
};

class formMain : public Form {
public:
    formMain(Host& host, Station& s);
    TextBox textBoxPattern{*this, "textBoxPattern"};
    Station& station;
};

// Shared state of one test. The counters and the log are declared before the FormRefs, so they are
// destroyed after them, and a form that ends together with its FormRef can still write to them.
// The Host is only referenced and must outlive the Station, so the tests declare it first.
struct Station {
    explicit Station(Host& h) : host(h) {}
    Host& host;
    // Counts constructor runs, which is how a test tells a fresh instance from the same one
    // referenced again.
    int created = 0;
    int destroyed = 0;
    bool refuseUnload = false;
    EventLog log;
    FormRef<formRespID> respID{host, *this};
    FormRef<forms::testing::formMain> main{host, *this};
};

formRespID::formRespID(Host& host, Station& s) : Form(host, "formRespID"), station(s) {
    ++station.created;
    move(0, 0, 4000, 2000);
    buttonOK.setCaption("&OK");
    buttonOK.setDefault(true);
    buttonOK.onClick = [this] { hide(); };
    // The handler logs even when it refuses, so an "Unload" entry proves that the handler ran, not
    // that the form was unloaded.
    onUnload = [this](bool& cancel) { cancel = station.refuseUnload; station.log.add("Unload"); };
}
// Counts the end of the C++ object, which can come later than the unload; tests compare this with
// isLoaded() to tell the two apart.
formRespID::~formRespID() { ++station.destroyed; }

formMain::formMain(Host& host, Station& s) : Form(host, "formMain"), station(s) {
    // The text is set at load and not in the constructor, so whatever a caller assigns through the
    // first reference comes later and replaces it.
    onLoad = [this] { textBoxPattern.setText("*.sdb"); };
    onActivate = [this] { station.log.add("main.Activate"); };
}

TEST(FormLifecycle, FirstReferenceLoadsAndTheCallersPresetWins) {
    TestHost host;
    Station st{host};
    EXPECT_FALSE(st.main.isLoaded());
    st.main->textBoxPattern.setText("question.sdb");   // Load ran first, then this
    EXPECT_EQ(st.main->textBoxPattern.text(), "question.sdb");
    EXPECT_TRUE(st.main.isLoaded());
}

TEST(FormLifecycle, IsLoadedDoesNotLoadAndUnloadingAnUnloadedFormDoesNothing) {
    TestHost host;
    Station st{host};
    EXPECT_FALSE(st.respID.isLoaded());
    EXPECT_EQ(st.respID.ifLoaded(), nullptr);
    EXPECT_TRUE(st.respID.unload());
    EXPECT_TRUE(st.respID.unload());
    EXPECT_FALSE(st.respID.isLoaded());
    // Neither isLoaded(), ifLoaded() nor unload() goes through operator->, so no instance has been
    // constructed by this point.
    EXPECT_EQ(st.created, 0);
    EXPECT_TRUE(st.log.events.empty());   // no Unload handler ran
}

TEST(FormLifecycle, CloseBoxOnAModalDialogGivesAFreshFormAtTheNextReference) {
    TestHost host;
    Station st{host};
    // The handler plays the user while the dialog is up, so it has to be registered before
    // showModal() is called.
    host.onModal<formRespID>([](formRespID& f) {
        f.textBoxID.typeText("1234");
        EXPECT_EQ(f.textBoxID.text(), "1234");
        EXPECT_TRUE(f.closeBox());
    });
    st.respID->showModal();
    EXPECT_FALSE(st.respID.isLoaded());
    // The reference itself loads a second instance, which is why created is 2 on the next line
    // while "Unload" was logged only once.
    EXPECT_EQ(st.respID->textBoxID.text(), "");   // the design value of a new instance
    EXPECT_EQ(st.created, 2);
    EXPECT_EQ(st.log.events, (Events{"Unload"}));
    host.doEvents();                               // idle: the old instance is destroyed
    EXPECT_EQ(st.destroyed, 1);
}

TEST(FormLifecycle, HideEndsTheModalShowAndKeepsTheForm) {
    TestHost host;
    Station st{host};
    host.onModal("formRespID", [](Form& f) {
        auto& r = dynamic_cast<formRespID&>(f);
        r.textBoxID.typeText("77\r");   // Enter presses the default button, which hides
    });
    st.respID->showModal();
    // ASSERT and not EXPECT: if the form were gone, the next st.respID-> would load a new one and
    // the checks below would look at the wrong instance.
    ASSERT_TRUE(st.respID.isLoaded());
    EXPECT_FALSE(st.respID->visible());
    EXPECT_EQ(st.respID->textBoxID.text(), "77");
    EXPECT_EQ(st.created, 1);
    EXPECT_EQ(host.modalShows(), (std::vector<std::string>{"formRespID"}));
}

TEST(FormLifecycle, TheUnloadHandlerCanCancel) {
    TestHost host;
    Station st{host};
    st.refuseUnload = true;
    st.respID->show();
    // The result says that the close box accepted the click, not that the form closed: it is true
    // here although the handler cancels. unload() on the next line reports the refusal itself.
    EXPECT_TRUE(st.respID->closeBox());
    EXPECT_FALSE(st.respID.unload());
    EXPECT_TRUE(st.respID.isLoaded());
    EXPECT_TRUE(st.respID->visible());
    st.refuseUnload = false;
    EXPECT_TRUE(st.respID.unload());
    EXPECT_FALSE(st.respID.isLoaded());
}

TEST(FormLifecycle, ShowModalOfAFormShownModelessIsRefused) {
    TestHost host;
    Station st{host};
    st.respID->show();
    // A try block in place of EXPECT_THROW, because the error number is checked too.
    try {
        st.respID->showModal();
        FAIL() << "no error";
    } catch (const basic::BasicError& e) {
        EXPECT_EQ(e.number(), 400);
    }
}

TEST(FormLifecycle, AHandlerThatUnloadsItsOwnFormReturnsSafely) {
    TestHost host;
    Station st{host};
    // A direct reference to the instance, since going through st.respID after the unload would
    // load another one. It is valid only until doEvents() below, which destroys the instance.
    formRespID& f = *st.respID;
    f.show();
    f.buttonOK.onClick = [&f] {
        f.unload();
        // Still inside the unloaded instance: it stays alive until the handler returns.
        f.textBoxID.setText("after unload");
        EXPECT_FALSE(f.isLoaded());
    };
    EXPECT_TRUE(f.buttonOK.click());
    EXPECT_FALSE(st.respID.isLoaded());
    EXPECT_EQ(st.destroyed, 0);
    host.doEvents();
    EXPECT_EQ(st.destroyed, 1);
}

TEST(FormLifecycle, ShowRaisesResizeActivateFocusAndPaintInOrder) {
    TestHost host;
    EventLog log;
    // Built directly and not through a FormRef, so load() has to be called explicitly.
    formAll f(host, log);
    f.text.onGotFocus = [&] { log.add("text.GotFocus"); };
    f.load();
    f.show();
    EXPECT_EQ(log.events, (Events{"Load", "Resize", "Activate", "text.GotFocus", "Paint", "picture.Paint"}));
    log.events.clear();
    f.hide();
    f.show();   // no second first-Resize
    EXPECT_EQ(log.events, (Events{"Activate", "Paint", "picture.Paint"}));
    log.events.clear();
    f.setWidth(9500);
    // The width is already 9500, so this second call raises nothing and a single Resize is logged.
    f.setWidth(9500);
    EXPECT_EQ(log.events, (Events{"Resize"}));
    log.events.clear();
    f.unload();
    EXPECT_EQ(log.events, (Events{"Unload"}));
    EXPECT_FALSE(f.isLoaded());
    EXPECT_FALSE(f.text.setFocus());
}

TEST(FormLifecycle, ClosingAModalFormActivatesTheOwnerAgain) {
    TestHost host;
    Station st{host};
    st.main->show();
    host.onModal<formRespID>([](formRespID& f) { f.buttonOK.click(); });
    // Drops the Activate from main's own show, so the entry checked below can only come from the
    // dialog closing.
    st.log.events.clear();
    st.respID->showModal();
    EXPECT_EQ(st.log.events, (Events{"main.Activate"}));
    EXPECT_EQ(host.activeForm(), &*st.main);
}

TEST(FormLifecycle, InputGoesOnlyToTheModalForm) {
    TestHost host;
    Station st{host};
    st.main->show();
    host.onModal<formRespID>([&](formRespID& f) {
        EXPECT_FALSE(st.main->textBoxPattern.typeText("x"));
        EXPECT_FALSE(st.main->closeBox());
        // Ends the modal show, after which main accepts input again.
        f.hide();
    });
    st.respID->showModal();
    EXPECT_EQ(st.main->textBoxPattern.text(), "*.sdb");
    EXPECT_TRUE(st.main->textBoxPattern.typeText("x"));
}

TEST(FormLifecycle, BusyStateDropsInputExceptTheNamedControlAndHoldsTimers) {
    TestHost host;
    EventLog log;
    formAll f(host, log);
    f.load();
    f.show();
    f.timer.setInterval(1000);
    f.timer.setEnabled(true);
    log.events.clear();
    {
        // The scope names f.button as the one control that still takes input. Its closing brace
        // ends the busy state, which must happen before doEvents() below can deliver the held
        // tick.
        Host::BusyScope busy(host, &f.button);
        EXPECT_FALSE(f.check.click());
        EXPECT_FALSE(f.text.typeText("a"));
        EXPECT_FALSE(f.menuOpen.choose());
        EXPECT_TRUE(f.button.click());
        EXPECT_TRUE(f.closeBox());          // acts as the allowed control: its Click
        EXPECT_TRUE(f.isLoaded());
        // Five intervals of 1000 pass while busy, yet no tick is logged inside the scope and just
        // one follows it.
        host.advance(5000);
        f.paint();                            // paints still run
    }
    EXPECT_EQ(log.events, (Events{"button.Click", "button.Click", "Paint", "picture.Paint"}));
    log.events.clear();
    host.doEvents();                          // the held tick comes now, once
    EXPECT_EQ(log.events, (Events{"timer.Timer"}));
}

TEST(FormLifecycle, BusyWithoutAnAllowedControlRefusesTheCloseBox) {
    TestHost host;
    Station st{host};
    st.respID->show();
    host.beginBusy();
    // With no control named there is nothing for the close box to act as, so it returns false and
    // the form stays loaded.
    EXPECT_FALSE(st.respID->closeBox());
    EXPECT_TRUE(st.respID.isLoaded());
    host.endBusy();
    EXPECT_TRUE(st.respID->closeBox());
    EXPECT_FALSE(st.respID.isLoaded());
}

TEST(FormLifecycle, UnloadAllEndsEveryFormEvenARefusingOne) {
    TestHost host;
    Station st{host};
    st.refuseUnload = true;
    st.main->show();
    st.respID->show();
    // refuseUnload is still true here, so the cancel is overridden. The instance is also destroyed
    // without a doEvents() call, unlike after a single unload.
    host.unloadAll();
    EXPECT_FALSE(st.main.isLoaded());
    EXPECT_FALSE(st.respID.isLoaded());
    EXPECT_EQ(st.destroyed, 1);
    EXPECT_TRUE(host.loadedForms().empty());
}

TEST(FormLifecycle, PlacementCentresOverTheOwnerThenMovesOntoTheScreen) {
    TestHost host;   // 15360 x 11520
    Station st{host};
    st.main->move(0, 0, 12000, 9000);
    formRespID& d = *st.respID;
    d.move(0, 0, 4000, 2000);
    d.centerOver(*st.main);
    // Centred: (12000 - 4000) / 2 = 4000 across and (9000 - 2000) / 2 = 3500 down.
    EXPECT_DOUBLE_EQ(d.left(), 4000);
    EXPECT_DOUBLE_EQ(d.top(), 3500);
    st.main->move(-3000, 10000, 4000, 4000);
    d.centerOver(*st.main);
    // Centring alone gives top 10000 + (4000 - 2000) / 2 = 11000, so the bottom edge would be at
    // 13000, below the screen's 11520; the form moves up to 9520. Left would be -3000 and becomes
    // 0.
    EXPECT_DOUBLE_EQ(d.top(), 11520 - 2000);
    EXPECT_DOUBLE_EQ(d.left(), 0);
    d.move(0, 0, 20000, 2000);   // wider than the screen: left is set last
    d.moveOntoScreen();
    // The right edge is brought onto the screen and the left edge ends at -4640, outside it.
    EXPECT_DOUBLE_EQ(d.left(), 15360 - 20000);
    d.move(17.4, 0);             // fractional twips are kept
    EXPECT_DOUBLE_EQ(d.left(), 17.4);
}

TEST(FormLifecycle, FontNamesAreCheckedAndSizesReadBackInQuarterPixelSteps) {
    TestHost host;
    EventLog log;
    formAll f(host, log);
    f.load();
    // Pairs of size set and size read back. The sizes read are the nearest multiples of 0.75: 8
    // becomes 11 * 0.75 = 8.25, and 10 becomes 13 * 0.75 = 9.75.
    const std::vector<std::pair<double, double>> sizes = {
        {8, 8.25}, {8.25, 8.25}, {9.75, 9.75}, {11.25, 11.25}, {12, 12}, {13.5, 13.5}, {14, 14.25}, {10, 9.75}};
    for (auto [set, read] : sizes) {
        f.button.setFontSize(set);
        EXPECT_DOUBLE_EQ(f.button.fontSize(), read) << set;
    }
    try {
        f.text.setFontName("No Such Font");
        FAIL() << "accepted";
    } catch (const basic::BasicError& e) {
        EXPECT_EQ(e.number(), 380);
    }
    // The refused name left the previous font in place.
    EXPECT_EQ(f.text.fontName(), "MS Sans Serif");
    f.text.setFontName("Wingdings");
    EXPECT_EQ(f.text.fontName(), "Wingdings");
    host.removeSymbolFonts();
    EXPECT_THROW(f.text.setFontName("Monotype Sorts"), basic::BasicError);
    EXPECT_THROW(f.setFontName("Wingdings"), basic::BasicError);
    f.setFontName("Terminal");
    // Replaces the font list, so "Terminal", accepted by the form a line earlier, is now refused.
    host.setScreenFonts({"Arial"});
    EXPECT_THROW(f.label.setFontName("Terminal"), basic::BasicError);
}

TEST(FormLifecycle, TextMetricsAndInnerSize) {
    TestHost host;
    EventLog log;
    formAll f(host, log);
    f.load();
    f.setFontSize(9);
    EXPECT_DOUBLE_EQ(f.textWidth("0123456789"), 10 * 108);
    EXPECT_DOUBLE_EQ(f.textHeight("x"), 216);
    // The line break makes two lines of 216 each.
    EXPECT_DOUBLE_EQ(f.textHeight("a\r\nb"), 432);
    f.move(0, 0, 6000, 4000);
    f.setBorderStyle(BorderStyle::Sizable);
    EXPECT_DOUBLE_EQ(f.scaleWidth(), 6000 - 120);
    // 4000 - 120 - 285 - 285 = 3310. Hiding the File menu below removes the menu bar and gives its
    // 285 back, for 3595.
    EXPECT_DOUBLE_EQ(f.scaleHeight(), 4000 - 120 - 285 - 285);   // border, caption, menu bar
    f.menuFile.setVisible(false);
    EXPECT_DOUBLE_EQ(f.scaleHeight(), 4000 - 120 - 285);
    f.setBorderStyle(BorderStyle::None);
    // Without a border nothing is taken off the width, so inner and outer width are equal.
    EXPECT_DOUBLE_EQ(f.scaleWidth(), 6000);
}

}  // namespace
}  // namespace forms::testing
