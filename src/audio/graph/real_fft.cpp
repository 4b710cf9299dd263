#include "audio/graph/real_fft.h"

#include <kissfft/kiss_fftr.h>

#include <stdexcept>

static_assert(sizeof(kiss_fft_cpx) == sizeof(std::complex<float>),
              "kiss_fft_cpx and std::complex<float> share a layout");

namespace {

int checkedSize(int size)
{
    if (size < 2 || size % 2 != 0)
        throw std::invalid_argument("RealFft needs an even size of at least 2");
    return size;
}

} // namespace

RealFft::RealFft(int size)
    : size_(checkedSize(size)),
      forwardConfig_(kiss_fftr_alloc(size, 0, nullptr, nullptr)),
      inverseConfig_(kiss_fftr_alloc(size, 1, nullptr, nullptr))
{ }

RealFft::~RealFft()
{
    kiss_fftr_free(forwardConfig_);
    kiss_fftr_free(inverseConfig_);
}

void RealFft::forward(std::span<const float> time, std::span<std::complex<float>> spectrum)
{
    if (time.size() < static_cast<std::size_t>(size_) || spectrum.size() < bins())
        return;
    kiss_fftr(static_cast<kiss_fftr_cfg>(forwardConfig_), time.data(),
              reinterpret_cast<kiss_fft_cpx*>(spectrum.data()));
}

void RealFft::inverse(std::span<const std::complex<float>> spectrum, std::span<float> time)
{
    if (time.size() < static_cast<std::size_t>(size_) || spectrum.size() < bins())
        return;
    kiss_fftri(static_cast<kiss_fftr_cfg>(inverseConfig_), reinterpret_cast<const kiss_fft_cpx*>(spectrum.data()),
               time.data());
}
