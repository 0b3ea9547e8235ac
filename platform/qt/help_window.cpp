#include "platform/qt/help_window.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"

namespace qtui {

HelpWindow::HelpWindow() : QDialog(nullptr) {
    setObjectName(QStringLiteral("helpPage"));
    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("helpText"));
    text_->setReadOnly(true);
    // Links are followed here, never handed to the desktop (a kiosk must not open a browser).
    text_->setOpenLinks(false);
    text_->setOpenExternalLinks(false);
    back_ = new QPushButton(QStringLiteral("&Back"), this);
    back_->setObjectName(QStringLiteral("helpBack"));
    back_->setEnabled(false);
    back_->setAutoDefault(false);
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    close_->setObjectName(QStringLiteral("helpClose"));
    close_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);

    connect(text_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { followLink(link); });
    connect(text_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(text_, &QTextBrowser::sourceChanged, this, [this] { showTitle(); });
    connect(back_, &QPushButton::clicked, text_, &QTextBrowser::backward);
    // Escape rejects the dialog, which hides it like Close.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    resize(720, 560);
}

void HelpWindow::showPage(const std::string& key, const std::string& file, bool exists) {
    key_ = toQt(key);
    if (exists)
        text_->setSource(QUrl::fromLocalFile(toQt(file)));
    else
        text_->setPlainText(QStringLiteral("Help is not available.\n\nThe help page %1 is not installed.")
                                .arg(QString::fromStdString(file)));
    // Help opened anew starts with no history: Back leads only to pages of this visit. (Cleared
    // after the page is set: setting it puts the page shown before on the history.)
    text_->clearHistory();
    showTitle();
    text_->setFocus();
}

void HelpWindow::followLink(const QUrl& link) {
    const QUrl target = text_->source().resolved(link);
    // Only the pages of the help folder itself, and places in them.
    if (!target.isLocalFile()) return;
    const QFileInfo page(target.toLocalFile());
    const QFileInfo current(text_->source().toLocalFile());
    if (!page.isFile() || page.absoluteDir() != current.absoluteDir()) return;
    if (page.suffix().compare(QStringLiteral("html"), Qt::CaseInsensitive) != 0) return;
    text_->setSource(target);
}

void HelpWindow::showTitle() {
    const QString title = text_->documentTitle();
    setWindowTitle(title.isEmpty() ? key_ + QStringLiteral(" Help") : title);
}

}  // namespace qtui
