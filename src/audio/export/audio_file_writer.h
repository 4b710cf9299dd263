#pragma once
// An audio file written while it is rendered: created under a hidden temporary name in the
// target's folder, filled block by block, and given the target's name only once it is
// complete, so that a cancelled or failed export leaves no half-written file behind. Mono, in
// one of the export's formats, through libsndfile. Errors are the system's reason in words.
// One thread at a time.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct sf_private_tag; // libsndfile's SNDFILE

// Creates an empty file under a hidden name beside `target` that no other file has
// (".<name>.<random>.part"), for a file to be written and then renamed to the target. Its path,
// or nothing with the system's reason in `error`.
std::optional<std::filesystem::path> createTemporaryBeside(const std::filesystem::path& target, std::string& error);

enum class AudioFileFormat {
    wav16,    // WAV, 16-bit integer samples
    wavFloat, // WAV, 32-bit float samples
    flac,     // FLAC, 16-bit
};

class AudioFileWriter {
public:
    AudioFileWriter() = default;
    ~AudioFileWriter(); // an unfinished file is removed
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    // Creates the temporary file beside `target`. Nothing when it is open, else the reason.
    std::optional<std::string> open(const std::filesystem::path& target, AudioFileFormat format, int sampleRate);
    // Appends samples (full scale is ±1). Nothing when written, else the reason.
    std::optional<std::string> write(std::span<const float> samples);
    // Closes the file and renames it to the target, replacing a file of that name. Nothing
    // when done, else the reason (and no file is left).
    std::optional<std::string> finish();

private:
    void discard();

    sf_private_tag* file_ = nullptr;
    AudioFileFormat format_ = AudioFileFormat::wav16;
    std::vector<short> wholeSamples_; // a block in 16 bits, kept for the next
    std::filesystem::path temporary_;
    std::filesystem::path target_;
};
