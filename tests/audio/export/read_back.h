#pragma once
// An exported file read back with libsndfile, as a recording program would read it.

#include <sndfile.h>

#include <filesystem>
#include <vector>

struct ReadBack {
    int rate = 0;
    int channels = 0;
    int format = 0;
    std::vector<float> samples; // full scale is ±1
};

inline ReadBack readBack(const std::filesystem::path& path)
{
    ReadBack file;
    SF_INFO info{};
    SNDFILE* in = sf_open(path.c_str(), SFM_READ, &info);
    if (in == nullptr)
        return file;
    file.rate = info.samplerate;
    file.channels = info.channels;
    file.format = info.format;
    file.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(in, file.samples.data(), info.frames);
    sf_close(in);
    return file;
}

// The samples of a 16-bit file as they are stored.
inline std::vector<short> readShorts(const std::filesystem::path& path)
{
    SF_INFO info{};
    SNDFILE* in = sf_open(path.c_str(), SFM_READ, &info);
    if (in == nullptr)
        return {};
    std::vector<short> samples(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_short(in, samples.data(), info.frames);
    sf_close(in);
    return samples;
}
