#include "app/tuner/reading_glide.h"

#include "app/controls/reduced_motion.h"

namespace {

// Steps closer together than this are not shown: about 30 a second.
constexpr qint64 stepMs = 30;

} // namespace

ReadingGlide::ReadingGlide(int milliseconds, std::function<void(double)> show, QObject* parent)
    : QObject(parent), show_(std::move(show))
{
    animation_.setDuration(milliseconds);
    animation_.setEasingCurve(QEasingCurve::Linear);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (!sinceShown_.isValid() || sinceShown_.elapsed() >= stepMs)
            showStep(value.toDouble());
    });
    connect(&animation_, &QVariantAnimation::finished, this, [this] { showStep(animation_.endValue().toDouble()); });
}

void ReadingGlide::run(double from, double to)
{
    animation_.stop();
    if (reducedMotion::asked()) {
        show_(to);
        return;
    }
    animation_.setStartValue(from);
    animation_.setEndValue(to);
    animation_.start();
}

void ReadingGlide::showStep(double value)
{
    sinceShown_.restart();
    show_(value);
}
