#include "platform/qt/qt_host.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QColorDialog>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFont>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPrinterInfo>
#include <QPainter>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "platform/files/files.h"
#include "platform/forms/form.h"
#include "platform/qt/form_window.h"
#include "platform/qt/help_key.h"
#include "platform/qt/help_window.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/text_contrast.h"
#include "platform/qt_print/qt_printer.h"
#include "platform/system/system.h"

namespace qtui {

// The QObject side of the host: the application-wide input filter that hands key, mouse and
// focus events of the form windows to their windows, and the one timer of the model's timers.
class HostBridge : public QObject {
public:
    explicit HostBridge(forms::QtHost& host) : host_(host) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { host_.fireTimers(); });
        qApp->installEventFilter(this);
    }
    ~HostBridge() override {
        if (qApp) qApp->removeEventFilter(this);
    }

    void schedule() {
        const long long due = host_.nextTimerDue();
        if (due < 0) {
            timer_.stop();
            return;
        }
        const long long wait = std::max(0LL, due - host_.tickMs());
        timer_.start(static_cast<int>(std::min(wait, 1LL << 30)));
    }

    QEventLoop* mainLoop = nullptr;
    std::vector<std::pair<forms::Form*, QEventLoop*>> modalLoops;
    QPointer<HelpWindow> helpWindow;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show) {
            markFocusAlways(o);
            return false;
        }
        switch (e->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::FocusIn:
            break;
        default:
            return false;
        }
        if (!o->isWidgetType()) return false;
        // The nearest form window: a child form's window lies inside its parent's and takes its
        // own widgets' input.
        FormWindow* window = nullptr;
        // A dialog of its own (a message box over a form) is no part of the form.
        for (QWidget* w = static_cast<QWidget*>(o); w && !window; w = w->isWindow() ? nullptr : w->parentWidget())
            window = dynamic_cast<FormWindow*>(w);
        if (!window || !window->form()) return false;
        switch (e->type()) {
        case QEvent::ShortcutOverride: return window->shortcutOverride(o, static_cast<QKeyEvent*>(e));
        case QEvent::KeyPress: return window->keyPress(o, static_cast<QKeyEvent*>(e));
        case QEvent::FocusIn: window->focusIn(o); return false;
        default: return window->mouseEvent(o, static_cast<QMouseEvent*>(e));
        }
    }

private:
    // The control that has the focus shows its focus frame in every window, however the focus
    // came there (a Tab, the program, a mouse click). Qt frames it only once a Tab or an access
    // key has moved the focus in the window, and forgets that each time the window shows: the
    // window is marked again on every show. Drop-downs and tips take no focus of their own.
    static void markFocusAlways(QObject* o) {
        if (!o->isWidgetType()) return;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) return;
        w->setAttribute(Qt::WA_KeyboardFocusChange);
    }

    forms::QtHost& host_;
    QTimer timer_;
};

// ---- helpers of the host ----
static QString filterOf(const std::string& patterns) {
    // "*.jdb;*.pos" → "Files (*.jdb *.pos)"
    QString list = toQt(patterns);
    list.replace(QLatin1Char(';'), QLatin1Char(' '));
    if (list.trimmed().isEmpty()) return QStringLiteral("All files (*)");
    return QStringLiteral("Files (%1);;All files (*)").arg(list.trimmed());
}

static QElapsedTimer& clock() {
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}

}  // namespace qtui

namespace forms {

using qtui::FormWindow;
using qtui::toQt;
using qtui::fromQt;

QtHost::QtHost() : QtHost(Options{}) {}

namespace {

// What the style paints of a background `back` behind a text in `text`: the pixel that reads
// worst with it, over the rows a line of text takes, in a selected list line and in a button of
// that colour (the chosen answers). A style may paint either as a gradient, or lighten a button's
// colour; an unselected button is drawn as well as a hovered and a pressed one.
QColor worstDrawnBehind(const QColor& back, const QColor& text) {
    QStyle* style = QApplication::style();
    const QFontMetrics fm(QApplication::font());
    // As high as a list line and a button of one line: the text's rows lie in the middle.
    const int height = fm.height() + 12;
    QImage image(160, height, QImage::Format_RGB32);
    QColor worst = back;
    double worstRatio = qtui::contrastRatio(text, back);
    auto scan = [&] {
        const int top = std::max(0, (height - fm.height()) / 2), bottom = std::min(height, top + fm.height());
        for (int y = top; y < bottom; ++y)
            for (int x = 8; x < image.width() - 8; ++x) {
                const QColor c = image.pixelColor(x, y);
                const double r = qtui::contrastRatio(text, c);
                if (r < worstRatio) {
                    worstRatio = r;
                    worst = c;
                }
            }
    };
    QPalette pal = QApplication::palette();
    pal.setColor(QPalette::Highlight, back);
    pal.setColor(QPalette::Button, back);
    {
        image.fill(pal.color(QPalette::Base));
        QPainter p(&image);
        QStyleOptionViewItem o;
        o.rect = image.rect();
        o.palette = pal;
        o.state = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected | QStyle::State_HasFocus;
        o.showDecorationSelected = true;
        o.features = QStyleOptionViewItem::HasDisplay;
        o.viewItemPosition = QStyleOptionViewItem::OnlyOne;
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, &p, nullptr);
    }
    scan();
    const QStyle::State looks[] = {QStyle::State_Raised, QStyle::State_MouseOver | QStyle::State_Raised, QStyle::State_Sunken};
    for (QStyle::State extra : looks) {
        image.fill(pal.color(QPalette::Window));
        QPainter p(&image);
        QStyleOptionButton o;
        o.rect = image.rect();
        o.palette = pal;
        o.state = QStyle::State_Enabled | QStyle::State_Active | extra;
        style->drawControl(QStyle::CE_PushButtonBevel, &o, &p, nullptr);
        p.end();
        scan();
    }
    return worst;
}

// Selected entries and the chosen answers (drawn in the title bar's colours, which are the
// highlight's) are texts to read: the highlight is darkened (or lightened) where the platform's
// own would not keep its text readable as the style draws it.
void keepHighlightReadable() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QPalette pal = QApplication::palette();
    bool changed = false;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor back = pal.color(group, QPalette::Highlight);
        const QColor text = pal.color(group, QPalette::HighlightedText);
        const QColor readable =
            qtui::readableBackground(back, text, [&](const QColor& b) { return worstDrawnBehind(b, text); });
        if (readable == back) continue;
        pal.setColor(group, QPalette::Highlight, readable);
        changed = true;
    }
    if (changed) QApplication::setPalette(pal);
}

}  // namespace

QtHost::QtHost(Options options) : options_(options), bridge_(std::make_unique<qtui::HostBridge>(*this)) {
    qtui::clock();
    keepHighlightReadable();
}

QtHost::~QtHost() {
    // Windows first (they unsubscribe from forms that may still exist), then the retired forms.
    closeWindows();
    if (overrideCursor_) QGuiApplication::restoreOverrideCursor();
    destroyRetired();
}

void QtHost::closeWindows() {
    delete bridge_->helpWindow;
    auto windows = std::move(windows_);
    windows_.clear();
    for (auto& [form, window] : windows) {
        window->detach();
        delete window;
    }
}

void QtHost::quit() {
    quitRequested_ = true;
    if (bridge_->mainLoop) {
        bridge_->mainLoop->quit();
        bridge_->mainLoop = nullptr;
    }
}

int QtHost::run() {
    if (quitRequested_) return 0;
    QEventLoop loop;
    bridge_->mainLoop = &loop;
    ++mainLoopDepth_;
    checkMainLoop();
    if (bridge_->mainLoop) loop.exec();
    --mainLoopDepth_;
    bridge_->mainLoop = nullptr;
    return 0;
}

void QtHost::endInput() {
    if (--inputDepth_ == 0) QTimer::singleShot(0, bridge_.get(), [this] { checkMainLoop(); });
}

void QtHost::checkMainLoop() {
    if (!bridge_->mainLoop) return;
    if (inputDepth_ > 0) return;   // checked again when the handling ends
    for (Form* f : loadedForms())
        if (f->visible()) return;
    bridge_->mainLoop->quit();
    bridge_->mainLoop = nullptr;
}

FormWindow* QtHost::windowOf(const Form& form) const {
    for (auto& [f, w] : windows_)
        if (f == &form) return w;
    return nullptr;
}

QWidget* QtHost::widgetOf(const Control& control) const {
    FormWindow* w = windowOf(control.form());
    return w ? w->widgetOf(control) : nullptr;
}

QWidget* QtHost::activeWindowWidget() const {
    if (Form* m = modalForm())
        if (FormWindow* w = windowOf(*m); w && w->isVisible()) return w;
    if (Form* a = activeForm())
        if (FormWindow* w = windowOf(*a); w && w->isVisible()) return w;
    return QApplication::activeWindow();
}

FormWindow* QtHost::ensureWindow(Form& form) {
    if (FormWindow* w = windowOf(form)) return w;
    auto* w = new FormWindow(*this, form);
    windows_.emplace_back(&form, w);
    w->placeInParent();
    return w;
}

void QtHost::windowActivated(Form& form) {
    activated_.erase(std::remove(activated_.begin(), activated_.end(), &form), activated_.end());
    activated_.push_back(&form);
}

QWidget* QtHost::openerWindow(const Form* opened) const {
    const FormWindow* own = opened ? windowOf(*opened) : nullptr;
    // A window whose form is unloading opens nothing that outlives it: what its Unload handler
    // shows (the output chooser as a preview closes) belongs to the window active before it.
    // (The window system takes a window's owner when the window shows; an owner changed later
    // does not reach it.)
    auto shownWindow = [&](const Form* f) -> QWidget* {
        if (!f || f == opened || !f->isLoaded() || f->isUnloading() || !f->visible()) return nullptr;
        FormWindow* w = windowOf(*f);
        QWidget* top = w ? w->window() : nullptr;
        return top && top != own && top->isVisible() ? top : nullptr;
    };
    for (auto it = inputForms_.rbegin(); it != inputForms_.rend(); ++it)
        if (QWidget* top = shownWindow(*it)) return top;
    for (auto it = activated_.rbegin(); it != activated_.rend(); ++it)
        if (QWidget* top = shownWindow(*it)) return top;
    return nullptr;
}

void QtHost::adoptByOwner(Form& form) {
    FormWindow* w = windowOf(form);
    if (!w || w->isChild()) return;
    w->winId();   // the platform window, so that it can be given an owner before it shows
    QWindow* handle = w->windowHandle();
    if (!handle) return;
    QWidget* owner = ownerWindowFor(form);
    if (owner) owner->winId();
    handle->setTransientParent(owner ? owner->windowHandle() : nullptr);
}

void QtHost::windowGone(Form& form) {
    const FormWindow* gone = windowOf(form);
    const QWindow* goneHandle = gone ? gone->windowHandle() : nullptr;
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [&](auto& p) { return p.first == &form; }),
                   windows_.end());
    activated_.erase(std::remove(activated_.begin(), activated_.end(), &form), activated_.end());
    std::replace(inputForms_.begin(), inputForms_.end(), &form, static_cast<Form*>(nullptr));
    handOnOwnedWindows(form, goneHandle);
    for (auto& [f, loop] : bridge_->modalLoops)
        if (f == &form) loop->quit();
    QTimer::singleShot(0, bridge_.get(), [this] { checkMainLoop(); });
}

// ---- fonts, colours, metrics ------------------------------------------------------------------
print::QtPrinter& QtHost::qtPrinter() const {
    if (!printer_) {
        print::QtPrinter::Options o;
        o.destination = options_.printToPdf ? print::QtPrinter::Destination::Pdf : print::QtPrinter::Destination::Automatic;
        printer_ = std::make_unique<print::QtPrinter>(o);
        if (printer_->printsToPdf()) {
            // Each printout is a file of its own, and the user is told where it went: the file,
            // or for a batch (every respondent) the folder and how many files, once.
            printer_->setAutomaticPdfNames(true);
            auto* self = const_cast<QtHost*>(this);
            printer_->written = [self](const QStringList& paths) {
                const std::string text =
                    paths.size() == 1
                        ? "The printout was written to the file\r\n\r\n" + qtui::fromQt(paths.front())
                        : "The printouts were written to " + std::to_string(paths.size()) +
                              " files in the folder\r\n\r\n" + qtui::fromQt(QFileInfo(paths.front()).absolutePath());
                self->msgBox(text, MsgButtons::OK, MsgIcon::Information, "Printout");
            };
        }
    }
    return *printer_;
}

QFont QtHost::qfont(const Font& font) const {
    QFont f;
    const QString family = qtPrinter().familyFor(font.name);
    if (!family.isEmpty()) f.setFamily(family);
    f.setPointSizeF(font.size > 0 ? font.size : 8.25);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

QColor QtHost::qcolor(Color c) const {
    const Color r = resolveColor(c);
    return QColor(redOf(r), greenOf(r), blueOf(r));
}

Color QtHost::resolveColor(Color c) const {
    if (!isSystemColor(c)) return c;
    const QPalette pal = QApplication::palette();
    auto of = [](const QColor& q) { return rgb(q.red(), q.green(), q.blue()); };
    switch (systemColorRole(c)) {
    case SystemColor::ActiveTitleBar: return of(pal.color(QPalette::Active, QPalette::Highlight));
    case SystemColor::ActiveTitleBarText: return of(pal.color(QPalette::Active, QPalette::HighlightedText));
    case SystemColor::ButtonFace:
    case SystemColor::MenuBar: return of(pal.color(QPalette::Button));
    case SystemColor::ButtonText:
    case SystemColor::MenuText: return of(pal.color(QPalette::ButtonText));
    case SystemColor::WindowBackground: return of(pal.color(QPalette::Base));
    case SystemColor::WindowText: return of(pal.color(QPalette::Text));
    case SystemColor::Highlight: return of(pal.color(QPalette::Highlight));
    case SystemColor::HighlightText: return of(pal.color(QPalette::HighlightedText));
    case SystemColor::ButtonShadow: return of(pal.color(QPalette::Dark));
    case SystemColor::GrayText: return of(pal.color(QPalette::Disabled, QPalette::Text));
    case SystemColor::ApplicationWorkspace: return of(pal.color(QPalette::Window));
    default: return classicColor(c);
    }
}

double QtHost::twipsPerPixel() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInch() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

double QtHost::textWidth(const Font& font, std::string_view text) const {
    const QFontMetricsF fm(qfont(font));
    const bool symbol = print::QtPrinter::isSymbolFont(font.name);
    return fm.horizontalAdvance(symbol ? qtui::symbolText(text) : toQt(text)) * twipsPerPixel();
}

double QtHost::textHeight(const Font& font) const {
    const QFontMetricsF fm(qfont(font));
    return fm.height() * twipsPerPixel();
}

std::vector<std::string> QtHost::screenFonts() const { return qtPrinter().fontList(); }

double QtHost::screenWidth() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return (s ? s->geometry().width() : 1024) * twipsPerPixel();
}

double QtHost::screenHeight() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return (s ? s->geometry().height() : 768) * twipsPerPixel();
}

print::Printer& QtHost::printer() { return qtPrinter(); }

// ---- message boxes, pointer, time -------------------------------------------------------------
MsgResult QtHost::msgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title,
                         MsgDefault defaultButton) {
    MsgResult r;
    {
        MessageBoxOpen open(*this);   // ticks wait until the box is answered
        r = qtui::showMessageBox(activeWindowWidget(), text, buttons, icon, title, defaultButton, helpOfOpener());
    }
    bridge_->schedule();
    return r;
}

void QtHost::setPointer(Pointer p) {
    pointer_ = p;
    if (p == Pointer::Hourglass) {
        if (!overrideCursor_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        overrideCursor_ = true;
    } else if (overrideCursor_) {
        QGuiApplication::restoreOverrideCursor();
        overrideCursor_ = false;
    }
}

void QtHost::beep() { QApplication::beep(); }

DateTime QtHost::now() {
    const sys::LocalTime t = sys::localNow();
    return DateTime{t.year, t.month, t.day, t.hour, t.minute, t.second};
}

long long QtHost::tickMs() { return qtui::clock().elapsed(); }

void QtHost::sleepMs(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void QtHost::doEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    runDueTimers();
    bridge_->schedule();
}

// ---- help, programs, clipboard ----------------------------------------------------------------
void QtHost::showHelp(const std::string&, const std::string& key) {
    const sys::HelpRequest h = sys::helpTarget(sys::programFolder(), key);
    // The program's own window, never a browser: one window, which shows the page asked for last.
    // Over a modal dialog it is modal too, so that it can be read and closed there.
    QPointer<qtui::HelpWindow>& w = bridge_->helpWindow;
    if (!w) w = new qtui::HelpWindow;
    const Qt::WindowModality modality = QApplication::activeModalWidget() && QApplication::activeModalWidget() != w
                                            ? Qt::ApplicationModal
                                            : Qt::NonModal;
    if (w->windowModality() != modality) {
        w->hide();
        w->setWindowModality(modality);
    }
    // It belongs to the window it was opened from (the modal dialog's while one shows), so that
    // it stays above that window.
    QWidget* owner = openerWindow(nullptr);
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != w) owner = modal;
    w->winId();
    if (owner) owner->winId();
    if (QWindow* handle = w->windowHandle()) handle->setTransientParent(owner ? owner->windowHandle() : nullptr);
    w->showPage(key, h.file, h.exists);
    w->show();
    w->raise();
    w->activateWindow();
}

void QtHost::closeHelp() {
    if (qtui::HelpWindow* help = bridge_->helpWindow; help && help->isVisible()) help->reject();   // as its Close
}

std::function<void()> QtHost::helpOfOpener() {
    // The form of the user action that runs (innermost first), else the modal or active form,
    // else the newest form with a page.
    auto hasPage = [](const Form* f) { return f && f->isLoaded() && !f->helpKey().empty(); };
    const Form* from = nullptr;
    for (auto it = inputForms_.rbegin(); !from && it != inputForms_.rend(); ++it)
        if (hasPage(*it)) from = *it;
    if (!from) from = hasPage(modalForm()) ? modalForm() : hasPage(activeForm()) ? activeForm() : nullptr;
    for (auto it = loadedForms().rbegin(); !from && it != loadedForms().rend(); ++it)
        if (hasPage(*it)) from = *it;
    if (!from) return {};
    return [this, file = from->helpFile(), key = from->helpKey()] { showHelp(file, key); };
}

bool QtHost::startProgram(const std::string& path, const std::vector<std::string>& args) {
    return sys::startProgram(path, args);
}

void QtHost::clipboardClear() { QGuiApplication::clipboard()->clear(); }

void QtHost::clipboardSetText(const std::string& text) {
    if (text.empty()) {
        QGuiApplication::clipboard()->clear();
        return;
    }
    QGuiApplication::clipboard()->setText(toQt(text));
}

std::string QtHost::clipboardText() const { return fromQt(QGuiApplication::clipboard()->text()); }

// A picture goes on the clipboard as an image (what other programs paste) and, when given, as SVG.
void QtHost::clipboardSetImage(const std::string& png, const std::string& svg) {
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG")) {
        QGuiApplication::clipboard()->clear();
        return;
    }
    auto* data = new QMimeData;
    data->setImageData(image);
    if (!svg.empty()) data->setData(QStringLiteral("image/svg+xml"), QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

// ---- common dialogs ---------------------------------------------------------------------------
// The common dialogs are Qt's own (not the desktop's), so that F1 in them shows the program's page
// as in every other window.
namespace {

// The file list of a common dialog shows what the file lists of the forms show under the same
// pattern (files::matchesPattern: no case, and "*.sdb" also lists "Sales.sdb4"); Qt's own name
// filter would leave out a survey named with a dot. Folders are always shown.
class PatternFilter : public QSortFilterProxyModel {
public:
    explicit PatternFilter(QObject* parent) : QSortFilterProxyModel(parent) {}
    void setPatterns(std::string patterns) {
        patterns_ = std::move(patterns);
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* model = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (model == nullptr) return true;
        const QModelIndex index = model->index(row, 0, parent);
        return model->isDir(index) || files::matchesPattern(fromQt(model->fileName(index)), patterns_);
    }

private:
    std::string patterns_;
};

// "Files (*.sdb *.pos)" → "*.sdb;*.pos".
std::string patternsOfFilter(const QString& filter) {
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open) return "*";
    QString inside = filter.mid(open + 1, close - open - 1).trimmed();
    inside.replace(QLatin1Char(' '), QLatin1Char(';'));
    return fromQt(inside);
}

// The dialog's list filtered by the pattern of the filter chosen, Qt's name filter left open.
void listByThePatternRule(QFileDialog& dialog) {
    auto* filter = new PatternFilter(&dialog);
    dialog.setProxyModel(filter);
    const auto follow = [&dialog, filter] {
        if (auto* model = dialog.findChild<QFileSystemModel*>()) model->setNameFilters({});
        filter->setPatterns(patternsOfFilter(dialog.selectedNameFilter()));
    };
    follow();
    // The dialog sets its model's filter when a filter is chosen, then tells it.
    QObject::connect(&dialog, &QFileDialog::filterSelected, filter, [follow](const QString&) { follow(); });
}

std::optional<std::string> runFileDialog(QFileDialog& dialog, std::function<void()> help) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    listByThePatternRule(dialog);
    // The size, type and date columns as wide as what they show, so that no size or date is cut;
    // the name column takes the rest.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < header->count(); ++c) header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    qtui::HelpKey helpKey(&dialog, std::move(help));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = dialog.selectedFiles().front();
    if (path.isEmpty()) return std::nullopt;
    return fromQt(path);
}
}  // namespace

std::optional<std::string> QtHost::saveFileDialog(const FileDialogOptions& o) {
    const FileDialogStart start = saveDialogStart(o);
    QFileDialog dialog(activeWindowWidget(), toQt(o.title), toQt(start.folder), qtui::filterOf(o.filter));
    if (!start.fileName.empty()) dialog.selectFile(toQt(start.fileName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return runFileDialog(dialog, helpOfOpener());
}

std::optional<std::string> QtHost::openFileDialog(const FileDialogOptions& o) {
    const std::string patterns = o.filter.empty() ? o.fileName : o.filter;
    QFileDialog dialog(activeWindowWidget(), toQt(o.title), toQt(openDialogStart(o).folder), qtui::filterOf(patterns));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog, helpOfOpener());
}

std::optional<Color> QtHost::colorDialog(Color current) {
    QColorDialog dialog(qcolor(current), activeWindowWidget());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    qtui::HelpKey helpKey(&dialog, helpOfOpener());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QColor c = dialog.selectedColor();
    if (!c.isValid()) return std::nullopt;
    return rgb(c.red(), c.green(), c.blue());
}

bool QtHost::printerDialog() {
    const QStringList names = QPrinterInfo::availablePrinterNames();
    if (names.isEmpty()) {
        msgBox("No printer is installed; printouts are written as PDF files.", MsgButtons::OK,
               MsgIcon::Information, "Printer Setup");
        return false;
    }
    const QString current = QPrinterInfo::defaultPrinterName();
    QInputDialog dialog(activeWindowWidget());
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.setLabelText(QStringLiteral("Printer:"));
    dialog.setComboBoxItems(names);
    dialog.setComboBoxEditable(false);
    dialog.setTextValue(names.value(std::max<qsizetype>(0, names.indexOf(current))));
    qtui::HelpKey helpKey(&dialog, helpOfOpener());
    if (dialog.exec() != QDialog::Accepted) return false;
    const QString chosen = dialog.textValue();
    if (chosen.isEmpty()) return false;
    print::setUserDefaultPrinter(chosen);
    printer_.reset();   // the next printout goes to the chosen printer
    return true;
}

// ---- forms ------------------------------------------------------------------------------------
void QtHost::formLoaded(Form& form) { ensureWindow(form); }

void QtHost::formShown(Form& form) {
    if (FormWindow* w = ensureWindow(form)) w->showFromModel();
    bridge_->schedule();
}

void QtHost::formHidden(Form& form) {
    if (FormWindow* gone = windowOf(form)) handOnOwnedWindows(form, gone->windowHandle());
    QTimer::singleShot(0, bridge_.get(), [this] { checkMainLoop(); });
}

void QtHost::handOnOwnedWindows(const Form& gone, const QWindow* goneHandle) {
    if (!goneHandle) return;
    for (auto& [f, w] : windows_)
        if (f != &gone && w->windowHandle() && w->windowHandle()->transientParent() == goneHandle) adoptByOwner(*f);
    if (QWidget* help = bridge_->helpWindow; help && help->windowHandle() &&
                                             help->windowHandle()->transientParent() == goneHandle) {
        QWidget* owner = openerWindow(&gone);
        help->windowHandle()->setTransientParent(owner ? owner->windowHandle() : nullptr);
    }
}

void QtHost::formUnloading(Form&) {}

void QtHost::runModalLoop(Form& form) {
    QEventLoop loop;
    bridge_->modalLoops.emplace_back(&form, &loop);
    bridge_->schedule();
    while (form.isLoaded() && form.visible()) {
        // The window quits the loop when the form is hidden or unloaded.
        QPointer<FormWindow> w = windowOf(form);
        if (!w) break;
        QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
        auto watch = form.subscribe([&loop](const Notification& n) {
            if (!n.control && (n.what == What::Hidden || n.what == What::Unloaded)) loop.quit();
        });
        loop.exec();
        form.unsubscribe(watch);   // the form object lives on until the modal show returns
    }
    bridge_->modalLoops.pop_back();
}

void QtHost::timersChanged() { bridge_->schedule(); }

void QtHost::fireTimers() {
    beginInput();
    try {
        runDueTimers();
    } catch (const std::exception& e) {
        msgBox(e.what(), MsgButtons::OK, MsgIcon::Critical, "Error");
    }
    afterInput();
    endInput();
}

void QtHost::afterInput() {
    collectUnloaded();
    bridge_->schedule();
}

}  // namespace forms
