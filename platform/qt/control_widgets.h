#pragma once
// Widgets of their own for the controls Qt has no ready widget for: the picture box (shows the
// model's drawing list in the box's scale) and the image (a BMP picture, sized or stretched).
#include <QImage>
#include <QLabel>
#include <QWidget>

namespace forms { class PictureBox; class Image; class QtHost; }

namespace qtui {

class PictureBoxWidget : public QWidget {
public:
    PictureBoxWidget(forms::QtHost& host, forms::PictureBox& box, QWidget* parent);
    void detach() { box_ = nullptr; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    forms::QtHost& host_;
    forms::PictureBox* box_;
};

class ImageWidget : public QWidget {
public:
    explicit ImageWidget(QWidget* parent);
    // Decodes the picture's bytes; a picture Qt cannot read shows nothing.
    void setPictureBytes(const std::string* bytes);
    void setStretch(bool on);
    bool hasPicture() const { return !image_.isNull(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage image_;
    bool stretch_ = false;
};

}  // namespace qtui
