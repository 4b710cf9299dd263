// Renders the small graphs of webaudio_reference/ (scores written for, and rendered by, a
// browser's OfflineAudioContext) with our offline context, and compares sample by sample.

#include "audio/graph/offline_audio_context.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Resolved from this source file's path, so the data is found whatever the working directory.
std::filesystem::path referenceFolder()
{
    return std::filesystem::path(__FILE__).parent_path() / "webaudio_reference";
}

// Reads raw 32-bit floats in the machine's byte order; the count is the file size over 4, and the
// test checks it against the score's length.
std::vector<float> readSamples(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<float> samples(std::filesystem::file_size(path) / sizeof(float));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    return samples;
}

// The standard noise buffer of the scores.
std::shared_ptr<AudioBuffer> noiseBuffer(AudioContext& context)
{
    // One second of noise: as many frames as the sample rate.
    const auto length = static_cast<std::size_t>(context.sampleRate());
    auto buffer = context.createBuffer(length, context.sampleRate());
    // A linear congruential step modulo 2^31 keeps state below 2^31, so the product fits in 64
    // bits; dividing by 1073741823 and subtracting 1 maps it to about [-1, 1]. The browser's
    // buffer must hold the same sequence for a sample-by-sample match.
    std::uint64_t state = 12345;
    for (float& sample : buffer->getChannelData()) {
        state = (state * 1103515245 + 12345) % 2147483648;
        sample = static_cast<float>(static_cast<double>(state) / 1073741823.0 - 1.0);
    }
    return buffer;
}

// Builds the score's graph on `context`, schedules it, and keeps the nodes alive.
class ScoreGraph {
public:
    // Runs in a fixed order: all nodes are created first, so connections and automation can name
    // any node, and starts and stops come last.
    ScoreGraph(OfflineAudioContext& context, const json& score)
    {
        std::shared_ptr<AudioBuffer> noise;
        // A score without the key gets no noise buffer.
        if (score.value("noiseBuffer", false))
            noise = noiseBuffer(context);
        for (const json& nodeScore : score["nodes"]) {
            const std::string id = nodeScore["id"];
            const std::string type = nodeScore["type"];
            // Missing props or params are treated as empty objects.
            const json props = nodeScore.value("props", json::object());
            if (type == "oscillator") {
                auto node = context.createOscillator();
                // The score's type name must be one that oscillatorTypeFromName accepts, since the
                // result is dereferenced.
                node->setType(*oscillatorTypeFromName(props.value("type", "sine")));
                params_[id]["frequency"] = &node->frequency();
                params_[id]["detune"] = &node->detune();
                // The raw pointers stay valid because nodes_ holds the owning shared pointer for
                // the graph's lifetime.
                sources_[id] = node.get();
                nodes_[id] = node;
            } else if (type == "gain") {
                auto node = context.createGain();
                params_[id]["gain"] = &node->gain();
                nodes_[id] = node;
            } else if (type == "biquad") {
                auto node = context.createBiquadFilter();
                node->setType(*biquadFilterTypeFromName(props.value("type", "lowpass")));
                params_[id]["frequency"] = &node->frequency();
                params_[id]["Q"] = &node->Q();
                nodes_[id] = node;
            } else if (type == "bufferSource") {
                auto node = context.createBufferSource();
                node->setBuffer(noise);
                sources_[id] = node.get();
                bufferSources_[id] = node.get();
                nodes_[id] = node;
            } else {
                // ADD_FAILURE marks the test failed but lets construction continue.
                ADD_FAILURE() << "unknown node type " << type;
            }
            const json initial = nodeScore.value("params", json::object());
            for (const auto& [name, value] : initial.items())
                params_[id][name]->setValue(value.get<float>());
        }
        for (const json& link : score["connections"]) {
            // A link is [from, to] to a node or the destination, or [from, to, param] to drive one
            // of the target's registered parameters.
            AudioNode& from = *nodes_[link[0].get<std::string>()];
            const std::string to = link[1];
            if (link.size() == 3)
                from.connect(*params_[to][link[2].get<std::string>()]);
            else if (to == "destination")
                from.connect(context.destination());
            else
                from.connect(*nodes_[to]);
        }
        for (const json& step : score["automation"]) {
            AudioParam& param = *params_[step["node"]][step["param"]];
            const std::string method = step["method"];
            const json& args = step["args"];
            if (method == "setValueAtTime")
                param.setValueAtTime(args[0], args[1]);
            else if (method == "linearRampToValueAtTime")
                param.linearRampToValueAtTime(args[0], args[1]);
            else if (method == "exponentialRampToValueAtTime")
                param.exponentialRampToValueAtTime(args[0], args[1]);
            else if (method == "setTargetAtTime")
                param.setTargetAtTime(args[0], args[1], args[2]);
            else if (method == "cancelScheduledValues")
                param.cancelScheduledValues(args[0]);
            else
                ADD_FAILURE() << "unknown method " << method;
        }
        // Buffer sources may carry an offset (0 when absent); other sources take only a start
        // time.
        for (const json& start : score["starts"]) {
            const std::string id = start["node"];
            if (bufferSources_.count(id) != 0)
                bufferSources_[id]->start(start["time"], start.value("offset", 0.0));
            else
                sources_[id]->start(start["time"]);
        }
        for (const json& stop : score["stops"])
            sources_[stop["node"]]->stop(stop["time"]);
    }

private:
    // Owns every node by score id.
    std::map<std::string, std::shared_ptr<AudioNode>> nodes_;
    // Score id, then parameter name, to the parameter that the automation steps and three-element
    // links address.
    std::map<std::string, std::map<std::string, AudioParam*>> params_;
    std::map<std::string, AudioScheduledSourceNode*> sources_;
    // The subset of sources that accept a start offset.
    std::map<std::string, AudioBufferSourceNode*> bufferSources_;
};

// Signal energy over error energy in dB, e.g. 90 dB means the error energy is a billionth of the
// signal's; the floor of 1e-30 turns an identical render into a large finite value instead of a
// division by zero.
double snrDecibels(const std::vector<float>& reference, const std::vector<float>& ours)
{
    double signal = 0.0;
    double noise = 0.0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        signal += static_cast<double>(reference[i]) * reference[i];
        const double difference = static_cast<double>(reference[i]) - ours[i];
        noise += difference * difference;
    }
    return 10.0 * std::log10(signal / std::max(noise, 1e-30));
}

// Where the browser's rendering differs from the W3C text, the score is adjusted here so that
// the comparison checks everything else.
//
// triangle-sweep: Chromium's oscillator, in the render quantum where it starts (frame 960,
// the middle of the quantum at 896), reads its a-rate frequency values from the start of the
// quantum, so its first 64 frames use the frequency of frames 896..959 (3100 Hz, before the
// ramp) and the ramp only takes over at frame 1024. We follow the ramp from frame 960. Holding
// 3100 Hz until frame 1024 and ramping on from the ramp's value there reproduces the browser.
void adjustForBrowser(const std::string& name, json& score)
{
    if (name != "triangle-sweep")
        return;
    const double sampleRate = score["sampleRate"];
    const double heldUntil = 1024.0 / sampleRate;
    // The exponential ramp from 3100 Hz at 0.02 s to 3000 Hz at 0.07 s, evaluated at frame 1024;
    // at 48 kHz that is 0.02133 s, about 3097.3 Hz.
    const double rampValue = 3100.0 * std::pow(3000.0 / 3100.0, (heldUntil - 0.02) / (0.07 - 0.02));
    json& automation = score["automation"];
    json adjusted = json::array();
    for (const json& step : automation) {
        // The new setValueAtTime is inserted just before the ramp, so it becomes the event the
        // ramp starts from.
        if (step["node"] == "osc" && step["method"] == "exponentialRampToValueAtTime")
            adjusted.push_back({{"node", "osc"},
                                {"param", "frequency"},
                                {"method", "setValueAtTime"},
                                {"args", {rampValue, heldUntil}}});
        adjusted.push_back(step);
    }
    automation = adjusted;
}

class WebAudioReference : public testing::TestWithParam<std::string> { };

TEST_P(WebAudioReference, RendersAsTheBrowserDid)
{
    const std::filesystem::path folder = referenceFolder();
    std::ifstream scoreFile(folder / (GetParam() + ".json"));
    json score = json::parse(scoreFile);
    adjustForBrowser(GetParam(), score);
    const std::vector<float> reference = readSamples(folder / (GetParam() + ".f32"));
    // The reference file must hold exactly the score's length, so the SNR loop never reads past
    // either render.
    ASSERT_EQ(reference.size(), score["length"].get<std::size_t>());

    OfflineAudioContext context(score["sampleRate"].get<double>());
    ScoreGraph graph(context, score);
    // Renders exactly as many frames as the reference, so both vectors have the same length.
    const std::vector<float> ours = context.render(reference.size());

    const double snr = snrDecibels(reference, ours);
    EXPECT_GT(snr, 90.0) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Scores, WebAudioReference,
                         testing::Values("envelope-sine", "triangle-sweep", "square-2600", "sawtooth-detune",
                                         "saw-lowpass-sweep", "noise-bandpass", "noise-highpass-lowpass",
                                         "settarget-cancel", "lfo-into-gain"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // Test names may not contain hyphens, so each score's name is used
                             // with underscores.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace
