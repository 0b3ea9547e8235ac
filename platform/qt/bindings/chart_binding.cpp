/*
 * Shows a chart control in a ChartWidget that works on the model's own chart, and passes clicks
 * back to the model as user actions while the binding is attached.
 */
#include "platform/qt/bindings/chart_binding.h"

#include "platform/forms/chart_control.h"
#include "platform/qt/bindings/control_binding.h"
#include "platform/qt/chart_painter.h"

namespace qtui {

namespace {

class ChartBinding : public TypedBinding<forms::ChartControl, ChartWidget> {
public:
    using TypedBinding::TypedBinding;

    // The chart goes with its form; the widget may be deleted later.
    void detach() override {
        if (widget()) view()->detach();
    }

protected:
    QWidget* makeWidget(QWidget* parent) override {
        installPictureWriter(model().chart());
        auto* w = new ChartWidget(model().chart(), parent);
        w->setClickRoute([this](int type, int point) {
            if (!attached()) return;
            // A type other than 0 is a choice of chart type; with 0 the click concerns a point.
            userAction([&] { type ? model().chooseType(type) : model().clickPoint(point); });
        });
        return w;
    }
};

}  // namespace

std::unique_ptr<ControlBinding> makeChartBinding(ControlSite& site, forms::Control& control) {
    return std::make_unique<ChartBinding>(site, control);
}

}  // namespace qtui
