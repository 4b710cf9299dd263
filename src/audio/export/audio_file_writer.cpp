/*
 * Writes a mono file through libsndfile under a temporary name beside the target. open creates and
 * opens that file, write appends blocks to it, and finish closes it and renames it to the target.
 * Any failure, or destruction before finish, goes through discard, which closes the handle and
 * unlinks the temporary, so only a finished file ever takes the target's name.
 */
#include "audio/export/audio_file_writer.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

int sndfileFormat(AudioFileFormat format)
{
    switch (format) {
    case AudioFileFormat::wavFloat:
        return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    case AudioFileFormat::flac:
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case AudioFileFormat::wav16:
        break;
    }
    // The wav16 case, and any value the switch does not list, writes 16-bit WAV.
    return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}

std::string systemReason(int error)
{
    // An errno of zero gives a fixed phrase instead of strerror's text for no error.
    return error != 0 ? std::strerror(error) : "unknown reason";
}

// The library's reason: the system's own where it has one.
std::string fileReason(SNDFILE* file, int error)
{
    if (error != 0)
        return systemReason(error);
    const char* text = sf_strerror(file);
    return text != nullptr && *text != '\0' ? text : "unknown reason";
}

} // namespace

std::optional<std::filesystem::path> createTemporaryBeside(const std::filesystem::path& target, std::string& error)
{
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device source;
    // The name is taken with O_EXCL, so that no other file is ever overwritten by mistake.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string tag;
        // Eight characters drawn from 36 letters and digits. A name collision (EEXIST) retries, up
        // to 16 times, while any other error stops the loop at once.
        for (int i = 0; i < 8; ++i)
            tag += digits[source() % 36];
        const std::filesystem::path name =
            target.parent_path() / ("." + target.filename().string() + "." + tag + ".part");
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            break;
    }
    // After 16 collisions errno is still EEXIST, so the reason says the file exists.
    error = systemReason(errno);
    return std::nullopt;
}

AudioFileWriter::~AudioFileWriter()
{
    discard();
}

void AudioFileWriter::discard()
{
    if (file_ != nullptr)
        sf_close(file_);
    file_ = nullptr;
    // Both members are empty afterwards, so a second call, as from the destructor after a failure,
    // does nothing.
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

std::optional<std::string> AudioFileWriter::open(const std::filesystem::path& target, AudioFileFormat format,
                                                 int sampleRate)
{
    // Reopening first drops any unfinished file left by an earlier open.
    discard();
    if (target.filename().empty())
        return "no file name";
    target_ = target;
    std::string error;
    const auto temporary = createTemporaryBeside(target, error);
    if (!temporary)
        return error;
    temporary_ = *temporary;

    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = sndfileFormat(format);
    // Cleared so that a leftover errno is not taken for this call's reason; with a null handle,
    // fileReason falls back to the library's last error.
    errno = 0;
    file_ = sf_open(temporary_.c_str(), SFM_WRITE, &info);
    if (file_ == nullptr) {
        const std::string reason = fileReason(nullptr, errno);
        discard();
        return reason;
    }
    // Louder than full scale is held at full scale rather than wrapped around.
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    format_ = format;
    return std::nullopt;
}

std::optional<std::string> AudioFileWriter::write(std::span<const float> samples)
{
    if (file_ == nullptr)
        return "the file is not open";
    errno = 0;
    const auto count = static_cast<sf_count_t>(samples.size());
    sf_count_t written = 0;
    if (format_ == AudioFileFormat::wavFloat) {
        written = sf_writef_float(file_, samples.data(), count);
    } else {
        // One rounding for every 16-bit format, so that a FLAC file holds exactly the samples
        // of the WAV file (the library's own conversion differs between the two).
        wholeSamples_.resize(samples.size());
        std::ranges::transform(samples, wholeSamples_.begin(), [](float sample) {
            // Clamped before scaling: 0.5 becomes lround(16383.5) = 16384 and −1.0 becomes −32767,
            // so −32768 is never written.
            return static_cast<short>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        });
        written = sf_writef_short(file_, wholeSamples_.data(), count);
    }
    if (written == count)
        return std::nullopt;
    const std::string reason = fileReason(file_, errno);
    // After a short write the file is gone, and later calls report it as not open.
    discard();
    return reason;
}

std::optional<std::string> AudioFileWriter::finish()
{
    if (file_ == nullptr)
        return "the file is not open";
    errno = 0;
    const int closed = sf_close(file_);
    // Cleared first so that discard does not close the handle a second time.
    file_ = nullptr;
    if (closed != 0) {
        const std::string reason = errno != 0 ? systemReason(errno) : sf_error_number(closed);
        discard();
        return reason;
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const std::string reason = systemReason(errno);
        discard();
        return reason;
    }
    // Marks the file as finished, so the destructor's discard has nothing to unlink.
    temporary_.clear();
    return std::nullopt;
}
