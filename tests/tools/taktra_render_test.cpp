// taktra-render run as a developer runs it: songs and talas go through the program's audio
// export, strokes are written by the same file writer, and what cannot be written is said.

#include "audio/export/read_back.h"
#include "support/temp_folder.h"
#include "tools/tool_run.h"

#include <gtest/gtest.h>

namespace {

// Runs the program named by TAKTRA_RENDER with these arguments.
ToolRun render(const std::string& arguments)
{
    return runTool(TAKTRA_RENDER, arguments);
}

using TaktraRender = TempFolderTest;

} // namespace

TEST_F(TaktraRender, WritesEachModeInTheChosenFormatAndRate)
{
    struct Case {
        std::string arguments;
        std::string file;
        int format;
        int rate;
        double atLeastSeconds;
    };
    // Each file field starts with the output name, followed by the mode and its arguments. Without
    // --rate the file comes out at 48000 Hz, and a .wav name without --float gives 16-bit WAV.
    const Case cases[] = {
        {"--flac --rate 44100", "adi.flac song c:triputa:chatusra 120 2", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2},
        {"--drone tanpura", "teentaal.wav song h:teentaal 240 1", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1},
        {"--float", "click.wav click wood 3", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ToolRun run = render(c.arguments + " " + (folder / c.file).string());
        ASSERT_EQ(run.status, 0) << run.errors;
        ASSERT_EQ(run.lines.size(), 1u);
        EXPECT_NE(run.lines[0].find("frames, peak"), std::string::npos);
        // The output name is the file field up to its first space.
        const std::string name = c.file.substr(0, c.file.find(' '));
        const ReadBack file = readBack(folder / name);
        EXPECT_EQ(file.format, c.format);
        EXPECT_EQ(file.rate, c.rate);
        EXPECT_EQ(file.channels, 1);
        // A mono file holds one sample per frame, so it needs at least seconds × rate samples, for
        // example 2 × 44100 = 88200.
        EXPECT_GE(static_cast<double>(file.samples.size()), c.atLeastSeconds * c.rate);
    }
}

TEST_F(TaktraRender, AFileThatCannotBeWrittenIsToldAndBadArgumentsShowTheUsage)
{
    // The folder gone is never made, so opening the output fails with the system's message and
    // status 1.
    const ToolRun missing = render((folder / "gone" / "a.wav").string() + " song 4/4 120 1");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.errors.find("No such file or directory"), std::string::npos) << missing.errors;
    // Only 44.1 and 48 kHz are accepted, so 22050 is refused with status 1.
    const ToolRun wrongRate = render("--rate 22050 " + (folder / "a.wav").string() + " song 4/4 120 1");
    EXPECT_EQ(wrongRate.status, 1);
    EXPECT_NE(wrongRate.errors.find("44.1 or 48 kHz"), std::string::npos) << wrongRate.errors;
    // A 4/5 song is refused as a usage error with status 2, while 4/4 above got as far as the
    // write.
    const ToolRun unknown = render((folder / "a.wav").string() + " song 4/5 120 1");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.errors.find("usage: taktra-render"), std::string::npos);
    // None of the failing runs leaves a file behind.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}
