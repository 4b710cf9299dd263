#include "app/tuner/reading_glide.h"

#include "app/controls/reduced_motion.h"

#include <algorithm>

namespace {

// A glide steps itself this long after its last step: a little over the 40 ms between readings,
// so that while readings come they alone step it.
constexpr qint64 ownStepMs = 48;

} // namespace

ReadingGlide::ReadingGlide(int milliseconds, std::function<void(double)> show, QObject* parent)
    : QObject(parent), milliseconds_(milliseconds), show_(std::move(show))
{
    next_.setSingleShot(true);
    next_.setTimerType(Qt::PreciseTimer);
    connect(&next_, &QTimer::timeout, this, [this] { step(); });
}

void ReadingGlide::moveTo(double to)
{
    step();
    if (to == to_)
        return;
    to_ = to;
    if (reducedMotion::asked()) {
        show(to);
        return;
    }
    from_ = shown_;
    since_.start();
    step();
}

void ReadingGlide::step()
{
    if (shown_ == to_) {
        next_.stop();
        return;
    }
    const qint64 elapsed = since_.elapsed();
    if (elapsed >= milliseconds_) {
        next_.stop();
        show(to_);
        return;
    }
    show(from_ + (to_ - from_) * static_cast<double>(elapsed) / milliseconds_);
    next_.start(static_cast<int>(std::min(ownStepMs, milliseconds_ - elapsed)));
}

void ReadingGlide::show(double value)
{
    if (value == shown_)
        return;
    shown_ = value;
    show_(value);
}
