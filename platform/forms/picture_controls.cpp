/*
 * Reads BMP files and implements two controls that show graphics. Decoding checks the header
 * fields against the file size and keeps the bytes whole, without unpacking pixels. The image
 * control holds one such picture and can take its size from it. The picture box paints nothing
 * itself: each drawing call appends an item in scale units and notifies the host, and
 * visibleDrawing works out which items remain to be shown.
 */
#include "platform/forms/picture_controls.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/files/files.h"

namespace forms {

namespace {

[[noreturn]] void invalidPicture() { throw basic::BasicError(err::InvalidPicture, "Invalid picture"); }

// Reads four bytes, lowest first: hex 36 04 00 00 gives 1078. The unsigned char casts stop bytes
// above 127 from being sign-extended. The caller must make sure that at + 3 is inside the data.
std::uint32_t u32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t u16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

Picture decodeBmpPicture(std::string bytes, const std::string& path) {
    // 26 bytes are the 14-byte file header plus the smallest info header of 12, which covers the
    // fields read up to and including that branch.
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') invalidPicture();
    const std::uint32_t offset = u32(bytes, 10);
    const std::uint32_t dib = u32(bytes, 14);
    long long w = 0, h = 0;
    int bpp = 0;
    std::uint32_t compression = 0;
    if (dib == 12) {
        w = u16(bytes, 18);
        h = u16(bytes, 20);
        bpp = u16(bytes, 24);
    } else if (dib >= 40 && bytes.size() >= 14 + 40) {
        // Sizes are signed here. A negative height marks rows stored from the top down; only its
        // magnitude is kept.
        w = static_cast<std::int32_t>(u32(bytes, 18));
        h = static_cast<std::int32_t>(u32(bytes, 22));
        bpp = u16(bytes, 28);
        compression = u32(bytes, 30);
    } else {
        invalidPicture();
    }
    if (h < 0) h = -h;
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535) invalidPicture();
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) invalidPicture();
    if (offset < 14 + dib || offset > bytes.size()) invalidPicture();
    if (compression == 0 || compression == 3) {
        // Rows are padded to a multiple of 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31)
        // / 32 = 8, so 32 bytes. The size limits above keep the product well within long long.
        const long long stride = ((w * bpp + 31) / 32) * 4;
        if (static_cast<long long>(offset) + stride * h > static_cast<long long>(bytes.size())) invalidPicture();
    } else if (compression == 1 || compression == 2) {
        // The length of run-length data does not follow from width and height, so at least one
        // byte is all that is required.
        if (offset >= bytes.size()) invalidPicture();
    } else {
        invalidPicture();
    }
    Picture p;
    p.path = path;
    p.widthPx = static_cast<int>(w);
    p.heightPx = static_cast<int>(h);
    // Moved into a shared constant string, so copies of the picture can refer to the same bytes.
    p.bytes = std::make_shared<const std::string>(std::move(bytes));
    return p;
}

Picture loadBmpPicture(const std::string& path) {
    // A picture named by a survey may be anything on the disk: only a plain file is read.
    return decodeBmpPicture(files::readWholeFile(path), path);
}

// ---- Image --------------------------------------------------------------------------------
Image::Image(Form& form, std::string name)
    : ControlWith(form, nullptr, ControlKind::Image, std::move(name)) {}
Image::Image(Frame& frame, std::string name)
    : ControlWith(frame.form(), &frame, ControlKind::Image, std::move(name)) {}

// A file that cannot be decoded throws before setPicture runs, so the picture shown so far stays.
void Image::loadPicture(const std::string& path) { setPicture(loadBmpPicture(path)); }

void Image::setPicture(const Picture& p) {
    picture_ = p;
    notify(What::Picture);
    // Without stretching, the control takes the picture's size: 100 pixels at 15 twips each make
    // it 1500 wide. An empty picture leaves the size alone.
    if (!stretch_ && !p.empty()) {
        const double tpp = host().twipsPerPixel();
        move(left(), top(), p.widthPx * tpp, p.heightPx * tpp);
    }
}

void Image::clearPicture() {
    if (picture_.empty()) return;
    picture_ = Picture{};
    notify(What::Picture);
}

void Image::setStretch(bool on) {
    if (on == stretch_) return;
    stretch_ = on;
    notify(What::Appearance);
}

bool Image::click() {
    if (!acceptsInput()) return false;
    raise(&Events::onClick);
    return true;
}

bool Image::doubleClick() {
    if (!click()) return false;
    // The Click handler has already run and may have disabled the control.
    if (acceptsInput()) raise(&Events::onDblClick);
    return true;
}

// ---- PictureBox ---------------------------------------------------------------------------
PictureBox::PictureBox(Form& form, std::string name)
    : ControlWith(form, nullptr, ControlKind::PictureBox, std::move(name)) {}
PictureBox::PictureBox(Frame& frame, std::string name)
    : ControlWith(frame.form(), &frame, ControlKind::PictureBox, std::move(name)) {}

namespace {
// A border takes 4 pixels off the outer size: 3000 twips at 15 per pixel leave 2940. The result
// stops at 0 for very small controls.
double innerTwips(double outer, ControlBorder b, double tpp) {
    return std::max(0.0, outer - (b == ControlBorder::None ? 0 : 4 * tpp));
}
}  // namespace

double PictureBox::scaleWidth() const {
    return customScale_ ? scaleW_ : innerTwips(width(), border_, host().twipsPerPixel());
}

double PictureBox::scaleHeight() const {
    return customScale_ ? scaleH_ : innerTwips(height(), border_, host().twipsPerPixel());
}

// Factor from twips to scale units: a scale width of 100 over 2000 inner twips gives 0.05. It is 1
// without a custom scale or when no inner width is left to divide by.
double PictureBox::unitsPerTwipX() const {
    if (!customScale_) return 1;
    const double inner = innerTwips(width(), border_, host().twipsPerPixel());
    return inner > 0 ? scaleW_ / inner : 1;
}

double PictureBox::unitsPerTwipY() const {
    if (!customScale_) return 1;
    const double inner = innerTwips(height(), border_, host().twipsPerPixel());
    return inner > 0 ? scaleH_ / inner : 1;
}

void PictureBox::setScale(double left, double top, double width, double height) {
    // Checked before anything is stored, so a refused call keeps the old scale. Negative extents
    // are accepted.
    if (width == 0 || height == 0)
        throw basic::BasicError(err::InvalidPropertyValue, "Invalid property value");
    customScale_ = true;
    scaleLeft_ = left;
    scaleTop_ = top;
    scaleW_ = width;
    scaleH_ = height;
    notify(What::Drawing);
}

void PictureBox::resetScale() {
    // The stored scale width and height may stay behind, as they are read only while customScale_
    // is set.
    customScale_ = false;
    scaleLeft_ = scaleTop_ = 0;
    notify(What::Drawing);
}

void PictureBox::setBorderStyle(ControlBorder b) {
    if (b == border_) return;
    border_ = b;
    notify(What::Appearance);
}

void PictureBox::cls() {
    drawing_.clear();
    // The current point returns to the scale's origin, which need not be 0, 0.
    currentX_ = scaleLeft_;
    currentY_ = scaleTop_;
    notify(What::Drawing);
}

void PictureBox::line(double x1, double y1, double x2, double y2) { line(x1, y1, x2, y2, foreColor()); }

void PictureBox::line(double x1, double y1, double x2, double y2, Color color) {
    DrawItem item;
    item.kind = DrawItem::Kind::Line;
    item.x1 = x1;
    item.y1 = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.color = color;
    item.mode = drawMode_;
    item.width = drawWidth_;
    drawing_.push_back(item);
    currentX_ = x2;
    currentY_ = y2;
    notify(What::Drawing);
}

void PictureBox::printNoNewline(std::string_view text) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.x1 = currentX_;
    item.y1 = currentY_;
    item.color = foreColor();
    item.text = std::string(text);
    // Font and colour are copied into the item, so later changes to the control do not alter text
    // already printed.
    item.font = font();
    drawing_.push_back(item);
    currentX_ += textWidth(text);
    notify(What::Drawing);
}

void PictureBox::print(std::string_view text) {
    printNoNewline(text);
    // Goes back to the left edge of the scale, not to where the text began.
    currentX_ = scaleLeft_;
    currentY_ += textHeight();
}

double PictureBox::textWidth(std::string_view text) const {
    return host().textWidth(font(), text) * unitsPerTwipX();
}

// The height depends on the font alone, so the text is not used.
double PictureBox::textHeight(std::string_view) const {
    return host().textHeight(font()) * unitsPerTwipY();
}

std::vector<DrawItem> PictureBox::visibleDrawing() const {
    std::vector<DrawItem> out;
    for (const DrawItem& d : drawing_) {
        // CopyPen lines and texts stay in the result. Other lines cancel in pairs, so three
        // identical ones leave one.
        if (d.kind == DrawItem::Kind::Line && d.mode != DrawMode::CopyPen) {
            // A second identical XOR line restores what was there: both disappear.
            auto it = std::find_if(out.rbegin(), out.rend(), [&](const DrawItem& o) {
                // Coordinates must match exactly and in the same direction. Colour is ignored for
                // Invert, which flips what is on the screen whatever the pen colour.
                return o.kind == DrawItem::Kind::Line && o.mode == d.mode && o.x1 == d.x1 &&
                       o.y1 == d.y1 && o.x2 == d.x2 && o.y2 == d.y2 && o.width == d.width &&
                       (d.mode == DrawMode::Invert || o.color == d.color);
            });
            if (it != out.rend()) {
                // The base of a reverse iterator lies one past its element, so it is advanced once
                // to erase the line that was found.
                out.erase(std::next(it).base());
                continue;
            }
        }
        out.push_back(d);
    }
    return out;
}

void PictureBox::paint() { raise(&Events::onPaint); }

bool PictureBox::click() {
    if (!acceptsInput()) return false;
    setFocus();
    // The focus change may have stopped input; the click then counts as handled without an event.
    if (acceptsInput()) raise(&Events::onClick);
    return true;
}

bool PictureBox::doubleClick() {
    if (!click()) return false;
    if (acceptsInput()) raise(&Events::onDblClick);
    return true;
}

}  // namespace forms
