#pragma once
// A real FFT of one even size over FFTW's single-precision plans. Allocates only when
// constructed; objects may be built and destroyed on any thread. One thread at a time per
// object. Spans shorter than the transform needs are ignored.

#include <complex>
#include <span>

class RealFft {
public:
    explicit RealFft(int size); // even size >= 2
    ~RealFft();
    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    int size() const { return size_; }
    std::size_t bins() const { return static_cast<std::size_t>(size_ / 2 + 1); }

    // size() real samples to size()/2 + 1 bins, X[k] = sum x[n] e^(-2πikn/N), unscaled.
    void forward(std::span<const float> time, std::span<std::complex<float>> spectrum);
    // size()/2 + 1 bins back to size() samples, unscaled (a round trip multiplies by size()).
    void inverse(std::span<const std::complex<float>> spectrum, std::span<float> time);

private:
    int size_;
    // The plans' own aligned arrays: callers' spans are copied in and out, which also keeps
    // the inverse transform from overwriting the caller's spectrum.
    float* samples_;
    std::complex<float>* bins_;
    void* forwardPlan_;
    void* inversePlan_;
};
