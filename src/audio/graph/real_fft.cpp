#include "audio/graph/real_fft.h"

#include <fftw3.h>

#include <algorithm>
#include <stdexcept>

static_assert(sizeof(fftwf_complex) == sizeof(std::complex<float>),
              "fftwf_complex and std::complex<float> share a layout");

namespace {

int checkedSize(int size)
{
    if (size < 2 || size % 2 != 0)
        throw std::invalid_argument("RealFft needs an even size of at least 2");
    return size;
}

// Plans are made and destroyed on the interface thread and the export worker alike;
// FFTW's planner is shared, so it is made safe to enter from several threads
// before the first plan.
void makePlannerThreadSafe()
{
    static const bool done = [] {
        fftwf_make_planner_thread_safe();
        return true;
    }();
    (void)done;
}

} // namespace

RealFft::RealFft(int size)
    : size_(checkedSize(size)),
      samples_(fftwf_alloc_real(static_cast<std::size_t>(size))),
      bins_(reinterpret_cast<std::complex<float>*>(fftwf_alloc_complex(bins())))
{
    makePlannerThreadSafe();
    auto* bins = reinterpret_cast<fftwf_complex*>(bins_);
    // Estimated plans take microseconds to make; measured ones would cost a noticeable
    // pause whenever a screen or an export first needs a transform, for a few per cent.
    forwardPlan_ = fftwf_plan_dft_r2c_1d(size_, samples_, bins, FFTW_ESTIMATE);
    inversePlan_ = fftwf_plan_dft_c2r_1d(size_, bins, samples_, FFTW_ESTIMATE);
}

RealFft::~RealFft()
{
    fftwf_destroy_plan(static_cast<fftwf_plan>(forwardPlan_));
    fftwf_destroy_plan(static_cast<fftwf_plan>(inversePlan_));
    fftwf_free(bins_);
    fftwf_free(samples_);
}

void RealFft::forward(std::span<const float> time, std::span<std::complex<float>> spectrum)
{
    if (time.size() < static_cast<std::size_t>(size_) || spectrum.size() < bins())
        return;
    std::copy_n(time.data(), size_, samples_);
    fftwf_execute(static_cast<fftwf_plan>(forwardPlan_));
    std::copy_n(bins_, bins(), spectrum.data());
}

void RealFft::inverse(std::span<const std::complex<float>> spectrum, std::span<float> time)
{
    if (time.size() < static_cast<std::size_t>(size_) || spectrum.size() < bins())
        return;
    std::copy_n(spectrum.data(), bins(), bins_);
    fftwf_execute(static_cast<fftwf_plan>(inversePlan_));
    std::copy_n(samples_, size_, time.data());
}
