/*
 * Keeps a chart as a set of numbered properties and carries out the actions requested through
 * them. The scalar setters meet in store, which checks type and style, records the value for
 * reading back, and then either copies it into the drawing model or runs an action: draw, print or
 * write a picture. Per-point data goes to the current point and set, so those must be chosen
 * before the data is sent. Printing, SVG output and click detection all render the same model on
 * different canvases, while redraws, bitmaps and events are left to callbacks.
 */
#include "platform/chart/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <unistd.h>

#include "platform/basic/basic_error.h"
#include "platform/chart/printer_canvas.h"
#include "platform/chart/renderer.h"
#include "platform/chart/svg_canvas.h"
#include "platform/print/printer.h"

namespace chart {
namespace {

// Index limits for data: indices outside 1..32767 (the 16-bit range the callers use) are ignored.
bool validIndex(double i) { return i >= 1 && i <= std::numeric_limits<std::int16_t>::max(); }

// Converting a double outside the target range is undefined behaviour, so the value is limited
// first: 40000 as a 16-bit integer becomes 32767, and NaN or infinity becomes 0. Ties round away
// from zero, so 2.5 gives 3.
template <class T>
T saturate(double v) {
    if (!std::isfinite(v)) return 0;
    v = std::round(v);
    if (v < std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
    if (v > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}

}  // namespace

// Written straight into props_, without store, so neither the model nor any callback is touched.
// The current point and set of 1 mean that a value sent without choosing a position lands at {1,
// 1}.
Chart::Chart() {
    // Defaults that read back before anything is sent.
    props_[prop::Type] = Stored{static_cast<double>(model_.type), {}, false};
    props_[prop::Colour] = Stored{1, {}, false};
    props_[prop::PointCount] = Stored{1, {}, false};
    props_[prop::SetCount] = Stored{1, {}, false};
    props_[prop::CurrentPoint] = Stored{1, {}, false};
    props_[prop::CurrentSet] = Stored{1, {}, false};
}

void Chart::setInteger(int number, std::int16_t v) { store(number, Stored{static_cast<double>(v), {}, false}); }
void Chart::setValue(int number, std::int32_t v) { store(number, Stored{static_cast<double>(v), {}, false}); }
// Infinity and NaN are stored as 0.
void Chart::setReal(int number, double v) { store(number, Stored{std::isfinite(v) ? v : 0.0, {}, false}); }
void Chart::setText(int number, std::string_view t) { store(number, Stored{0, std::string(t), true}); }

// Takes its index directly, so the current point is neither used nor moved. The value goes only
// into the model and is read back with member(), not through the property getters. Other property
// numbers and invalid indices are ignored silently.
void Chart::setMember(int number, int index, std::int16_t v) {
    if (number != prop::Member || !validIndex(index)) return;
    model_.members[index] = v;
}

std::int16_t Chart::member(int number, int index) const {
    if (number != prop::Member) return 0;
    auto it = model_.members.find(index);
    return it == model_.members.end() ? 0 : static_cast<std::int16_t>(it->second);
}

// A property that was set as text is read up to the end of its leading number: "12abc" gives 12,
// and text without a number gives 0.
double Chart::real(int number) const {
    auto it = props_.find(number);
    if (it == props_.end()) return 0;
    if (it->second.isText) return std::atof(it->second.text.c_str());
    return it->second.number;
}

std::int16_t Chart::integer(int number) const { return saturate<std::int16_t>(real(number)); }
std::int32_t Chart::value(int number) const { return saturate<std::int32_t>(real(number)); }

std::string Chart::text(int number) const {
    auto it = props_.find(number);
    if (it == props_.end()) {   // never set: texts read empty, numbers 0
        static constexpr int Texts[] = {prop::XTitle, prop::Title, prop::PictureFile, prop::PointLabel,
                                        prop::YTitle, prop::LegendText};
        return std::find(std::begin(Texts), std::end(Texts), number) != std::end(Texts) ? std::string() : "0";
    }
    if (it->second.isText) return it->second.text;
    double v = it->second.number;
    // Whole numbers read back without a decimal point, and the bound also keeps the cast within
    // long long. Anything else gets six significant digits, so 0.1234567 reads as 0.123457.
    if (v == std::round(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

bool knownType(int type) {
    switch (type) {
    case type::Pie2D: case type::Pie3D: case type::Bar2D: case type::Bar3D: case type::Line2D:
    case type::Area2D: case type::Bubble: case type::Line3D: case type::Area3D: return true;
    default: return false;
    }
}

// Tells whether a style exists for a chart type. The caller store accepts any whole number for
// bubble charts without asking here.
bool knownStyle(int t, int style) {
    switch (t) {
    case type::Pie2D: case type::Pie3D: return style == 0 || style == 4;
    case type::Bar2D: return style >= 0 && style <= 5;
    case type::Bar3D: return style >= 0 && style <= 6;
    case type::Line2D: case type::Line3D: return style == 0 || style == 1 || style == 5;
    case type::Area2D: case type::Area3D: return style == 0 || style == 2;
    default: return style == 0;
    }
}

// Single entry for the scalar setters. Type and style are checked before anything is written, so a
// rejected value leaves both the property and the model as they were.
void Chart::store(int number, Stored s) {
    if (number == prop::Type || number == prop::Style) {
        const double v = s.isText ? std::atof(s.text.c_str()) : s.number;
        const int whole = saturate<std::int32_t>(v);
        // Fractions are refused, not rounded. A style is judged against the type currently in the
        // model, so the type has to be sent before a style that only the new type knows.
        const bool ok = v == std::round(v) &&
                        (number == prop::Type ? knownType(whole)
                                              : model_.type == type::Bubble || knownStyle(model_.type, whole));
        if (!ok) throw basic::BasicError(basic::err::InvalidPropertyValue, "Invalid property value");
    }
    // Must be read before the new value overwrites it, because writing a picture depends on the
    // action that came before. Setting the same action again runs it again, and an action that
    // throws still stays recorded as the latest one.
    const int previous = integer(prop::Action);
    props_[number] = std::move(s);
    if (number == prop::Action) {
        runAction(integer(prop::Action), previous);
        return;
    }
    apply(number);
}

// Copies one stored property into the model. It reads through the getters, so the value must
// already be in props_, and numbers sent as text work too.
void Chart::apply(int number) {
    ChartModel& m = model_;
    // With set 2 and point 3 current, a value of 7.5 goes to values[{2, 3}]. Nothing here advances
    // the point, so the caller has to move it before sending the next value.
    const int point = integer(prop::CurrentPoint), set = integer(prop::CurrentSet);
    const double v = real(number);
    const int whole = saturate<std::int32_t>(v);
    switch (number) {
    case prop::XTitle: m.xTitle = text(number); break;
    case prop::Title: m.title = text(number); break;
    case prop::YTitle: m.yTitle = text(number); break;
    case prop::DataReset:
        // Other values of this property leave the data alone.
        if (whole == ResetData) m.clearData();
        break;
    case prop::Colour: m.colour = whole != 0; break;
    case prop::Value:
        if (validIndex(set) && validIndex(point)) m.values[{set, point}] = v;
        break;
    case prop::Position:
        if (validIndex(set) && validIndex(point)) m.positions[{set, point}] = v;
        break;
    case prop::PointLabel:
        if (validIndex(point)) m.labels[point] = text(number);
        break;
    // Legends are keyed by point, like labels, and do not depend on the current set.
    case prop::LegendText:
        if (validIndex(point)) m.legends[point] = text(number);
        break;
    case prop::Member:
        if (validIndex(point)) m.members[point] = whole;
        break;
    case prop::Style: m.style = whole; break;
    case prop::Type: m.type = whole; break;
    case prop::ClickReporting: m.clickReporting = whole == 1; break;
    case prop::Statistics: m.statistics = whole; break;
    case prop::PointCount: m.pointCount = std::max(0, whole); break;
    case prop::SetCount: m.setCount = std::max(0, whole); break;
    case prop::PrintStyle: m.printStyle = std::clamp(whole, 0, 3); break;
    case prop::Toolbar: m.toolbar = whole != 0; break;
    case prop::XMax: m.xAxis.max = v; break;
    case prop::XMin: m.xAxis.min = v; break;
    case prop::XScaling: m.xAxis.scaling = whole; break;
    case prop::XDivisions: m.xAxis.divisions = whole; break;
    case prop::YMax: m.yAxis.max = v; break;
    case prop::YMin: m.yAxis.min = v; break;
    case prop::YScaling: m.yAxis.scaling = whole; break;
    case prop::YDivisions: m.yAxis.divisions = whole; break;
    default: break;   // kept for read-back only (79 and any other number)
    }
}

// Runs the action just stored; unknown numbers do nothing but still count as the previous action
// next time.
void Chart::runAction(int act, int previous) {
    switch (act) {
    case action::Draw:
        if (onRedraw_) onRedraw_();
        break;
    case action::Print: printChart(); break;
    // The order of actions selects the format: directly after a draw the picture is written as
    // SVG, after any other action it goes to the bitmap writer.
    case action::WritePicture: writePicture(previous == action::Draw); break;
    default: break;
    }
}

// The lower limit of 1 also protects printChart, which divides by the pixel width.
int Chart::pixelWidth() const { return std::clamp(width_ / PixelTwips, 1, MaxPicturePixels); }
int Chart::pixelHeight() const { return std::clamp(height_ / PixelTwips, 1, MaxPicturePixels); }

std::string Chart::pngImage() const { return imageRenderer_ ? imageRenderer_(*this, pixelWidth(), pixelHeight()) : std::string(); }

// With a handler installed the chart does not change itself and leaves the decision to the
// handler. Otherwise the type is set before the draw action, so the redraw callback already finds
// the new type in the model.
void Chart::requestType(int t) {
    if (onTypeRequest_) {
        onTypeRequest_(t);
        return;
    }
    setInteger(prop::Type, static_cast<std::int16_t>(t));
    setInteger(prop::Action, action::Draw);
}

// Uses the size passed in, not the chart's own, and lays the drawing out over the whole canvas.
std::string Chart::svg(int width, int height) const {
    SvgCanvas canvas(width, height);
    render(model_, canvas, Rect{0, 0, static_cast<double>(width), static_cast<double>(height)}, screenOptions(model_));
    return canvas.document();
}

// One page: the chart across the print area's width, in the control's proportions (at most the
// area's height), then the document ends. A printer failure discards the job and is passed on.
void Chart::printChart() {
    // Outside the try block, since without a printer there is no job to abort.
    if (!printer_) throw basic::BasicError(basic::err::PrinterError, "no printer");
    print::Printer& p = *printer_;
    try {
        Rect area = printArea_;
        // An area without positive width and height means that none was chosen, so the printer's
        // full scale is used.
        if (!(area.w > 0 && area.h > 0))
            area = Rect{0, 0, static_cast<double>(p.scaleWidth()), static_cast<double>(p.scaleHeight())};
        double w = area.w;
        // A chart of 400 by 300 pixels on an area 8000 wide becomes 6000 high, or the area's
        // height if that is less. The width stays the same when the height is cut.
        double h = std::min<double>(area.h, w * pixelHeight() / pixelWidth());
        PrinterCanvas canvas(p, Point{area.x, area.y});
        render(model_, canvas, Rect{0, 0, w, h}, printOptions(model_));
        p.endDoc();
    } catch (const basic::BasicError&) {
        p.abortDoc();
        throw;
    }
}

// Writes to the path held in the picture file property, which must have been set before the
// action. The bitmap branch hands path and pixel size to the callback; the other one creates or
// truncates the file and writes the SVG text itself.
void Chart::writePicture(bool metafile) {
    const std::string path = text(prop::PictureFile);
    if (path.empty()) throw basic::BasicError(basic::err::BadFileName, "no picture file name");
    if (!metafile) {
        if (!pictureWriter_) throw basic::BasicError(basic::err::InvalidCall, "no picture writer for bitmaps");
        pictureWriter_(*this, path, pixelWidth(), pixelHeight());
        return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw basic::BasicError(basic::err::PathFileAccess, "cannot write " + path);
    out << svg(pixelWidth(), pixelHeight());
    // Closed explicitly because buffered data may fail only when it is flushed, and the destructor
    // would hide that error.
    out.close();
    if (!out) throw basic::BasicError(basic::err::DeviceIO, "cannot write " + path);
}

// Reports a click only when reporting is switched on and the point lies between 1 and the point
// count.
void Chart::clickPoint(int point) {
    if (!model_.clickReporting || point < 1 || point > model_.pointCount) return;
    if (onEvent_) onEvent_(EventPointClicked, point);
}

void Chart::click(double x, double y) {
    // Laid out in pixels with the SVG measure, so a click matches the written picture.
    SvgCanvas canvas(pixelWidth(), pixelHeight());
    // The drawing on this canvas is thrown away; only the returned layout is needed, to test the
    // position against it.
    RenderResult r = render(model_, canvas, Rect{0, 0, double(pixelWidth()), double(pixelHeight())}, screenOptions(model_));
    double px = x / PixelTwips, py = y / PixelTwips;
    // The toolbar is tested first, so a button takes precedence over a bubble at the same place.
    // Zero means that nothing was hit.
    if (int t = hitToolbar(r, px, py)) {
        requestType(t);
        return;
    }
    if (int point = hitBubble(r, px, py)) clickPoint(point);
}

// Creates an empty file with a unique name and returns its path. The file stays on disk, so
// removing it is up to the caller. TEMP is preferred to TMPDIR, and a variable that is set but
// empty counts as missing.
std::string createTemporaryPictureFile(std::string_view extension) {
    std::string folder;
    for (const char* name : {"TEMP", "TMPDIR"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            folder = v;
            break;
        }
    }
    if (folder.empty()) folder = "/tmp";
    if (folder.back() != '/') folder += '/';
    std::string pattern = folder + "TempGrafXXXXXX" + std::string(extension);
    // Replaces the six X characters in place, so pattern then holds the real name. The suffix
    // length tells it where they end: with ".svg" the last 4 characters are kept.
    int fd = ::mkstemps(pattern.data(), static_cast<int>(extension.size()));
    if (fd < 0) throw basic::BasicError(basic::err::PathFileAccess, "cannot create a picture file in " + folder);
    ::close(fd);
    return pattern;
}

}  // namespace chart
