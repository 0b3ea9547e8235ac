/*
 * Embeds a chart in a form control: the control's size flows into the chart, user clicks go in
 * through the click methods, and the chart's callbacks come back out as control events.
 */
#include "platform/forms/chart_control.h"

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace forms {

ChartControl::ChartControl(Form& form, std::string name)
    : ControlWith(form, nullptr, ControlKind::Chart, std::move(name)) {
    // No move has run yet, so connect must copy the starting size itself.
    connect();
}

ChartControl::ChartControl(Frame& frame, std::string name)
    : ControlWith(frame.form(), &frame, ControlKind::Chart, std::move(name)) {
    connect();
}

ChartControl::~ChartControl() {
    // The handlers capture this, so they are dropped before the control's parts go.
    chart_.setEventHandler({});
    chart_.setTypeRequestHandler({});
}

void ChartControl::connect() {
    chart_.setWidth(static_cast<int>(width()));
    chart_.setHeight(static_cast<int>(height()));
    chart_.setEventHandler([this](int event, int point) {
        // Other chart event numbers are ignored.
        if (event == chart::EventPointClicked) raise(&Events::onPointClicked, point);
    });
    chart_.setTypeRequestHandler([this](int type) { raise(&Events::onTypeChosen, type); });
}

void ChartControl::geometryChanged() {
    chart_.setWidth(static_cast<int>(width()));
    chart_.setHeight(static_cast<int>(height()));
}

bool ChartControl::clickAt(double x, double y) {
    if (!acceptsInput()) return false;
    chart_.click(x, y);
    // True means the input was let through, not that a point was hit.
    return true;
}

bool ChartControl::clickPoint(int point) {
    if (!acceptsInput()) return false;
    chart_.clickPoint(point);
    return true;
}

bool ChartControl::chooseType(int type) {
    if (!acceptsInput()) return false;
    chart_.requestType(type);
    return true;
}

}  // namespace forms
