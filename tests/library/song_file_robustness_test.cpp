// Thousands of seeded random mutations of a valid song file and of a valid stored state: none
// may crash or hang the import or the start-up, every song that comes through must be within
// the record invariants and plan a few seconds of bounded events, and a stored state that
// loses anything keeps a copy.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "library/demo.h"
#include "library/record_json.h"
#include "library/repair.h"
#include "library/song_file.h"
#include "library/stored_state.h"
#include "rhythm/meter.h"
#include "rhythm/planner.h"
#include "support/temp_folder.h"

namespace {

// Builds a file from the demo song and a tala copy that turns on the optional fields (bols with a
// rest, sub-accents, a polyrhythm, a bol layer and automation) so mutations have them to hit; the
// setlist names both songs by id.
std::string validFile()
{
    Song tala = demoSongs()[0];
    tala.id = "tala";
    Rhythm& rhythm = tala.sections[0].rhythm;
    rhythm.family = "hindustani";
    rhythm.voice = "tabla";
    rhythm.beats[0].bols = std::vector<std::string>{"Dha", "-", "Ge"};
    // Three sub-accents for three subdivisions.
    rhythm.beats[1].subAccents = std::vector<int>{2, 1, 0};
    rhythm.beats[1].subs = 3;
    rhythm.poly = Polyrhythm{"poly", true, 3, 0.7};
    rhythm.bolLayer = BolLayer{"bols", true, {"Dha", "Dhin", "-", "Na"}, 1.5, 0.9};
    tala.automation.randomMute.on = true;
    tala.automation.gap.on = true;
    tala.automation.trainer = {true, -20, 1, 200};
    return exportSongs({demoSongs()[0], tala}, {Setlist{"set", "Gig", {"demo-rock", "tala"}, true}});
}

// Seeded, so every run makes the same mutants and a failure can be found again by its mutant
// number.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : random_(seed) { }

    std::string mutate(std::string text)
    {
        // One to three edits, each at random on the raw text or on the parsed tree.
        const int count = pick(1, 3);
        for (int i = 0; i < count; ++i)
            text = pick(0, 1) ? mutateText(std::move(text)) : mutateTree(text);
        return text;
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    std::string mutateText(std::string text)
    {
        // Empty text can only grow, so it gets a token.
        if (text.empty())
            return token();
        const std::size_t at = pick(0, static_cast<int>(text.size()) - 1);
        // Cuts up to 20 characters, inserts a token, overwrites one byte with any of 256 values,
        // or repeats up to 200 characters in place; erase and substr stop at the end of the
        // string.
        switch (pick(0, 3)) {
        case 0:
            return text.erase(at, pick(1, 20));
        case 1:
            return text.insert(at, token());
        case 2:
            text[at] = static_cast<char>(pick(0, 255));
            return text;
        default:
            return text.insert(at, text.substr(at, pick(1, 200)));
        }
    }

    std::string token()
    {
        // Fragments of JSON syntax and numbers at the edges, 1e400 being beyond a double's range.
        static const char* tokens[] = {"[",          "]",    "{",    "}",     ",",       ":",
                                       "\"",         "null", "0",    "-1",    "1e300",   "1e400",
                                       "1000000000", "2.5",  "true", "\"x\"", "\\u0000", "\xff\xfe"};
        return tokens[pick(0, std::size(tokens) - 1)];
    }

    Json hostileValue()
    {
        // Thirteen kinds of value, from null and extreme numbers to wrong types and deep nesting.
        switch (pick(0, 12)) {
        case 0:
            return nullptr;
        case 1:
            return 0;
        case 2:
            return -1;
        case 3:
            return 1e300;
        case 4:
            return -1e300;
        case 5:
            return 1000000000;
        case 6:
            return 2.5;
        case 7:
            return "text";
        case 8:
            return true;
        case 9:
            return Json::array();
        case 10:
            return Json::object();
        case 11:
            // An array of up to 5000 copies of one number.
            return Json(std::vector<int>(pick(1, 5000), pick(-3, 100)));
        default: {
            // Arrays nested up to 101 deep, the innermost empty.
            Json nested = Json::array();
            for (int depth = pick(1, 100); depth > 0; --depth)
                nested = Json::array({std::move(nested)});
            return nested;
        }
        }
    }

    // Gathers a pointer to every value, the root first, so any one can be chosen, the whole
    // document included; only one is edited after gathering, so none is used once the tree has
    // changed.
    static void collect(Json& json, std::vector<Json*>& nodes)
    {
        nodes.push_back(&json);
        if (json.is_structured())
            for (auto& child : json)
                collect(child, nodes);
    }

    // Replaces a random value of the parsed file, or drops a member or element.
    std::string mutateTree(const std::string& text)
    {
        // Parsed without exceptions; text an earlier edit left unreadable is mutated as text
        // instead.
        Json json = Json::parse(text, nullptr, false);
        if (json.is_discarded())
            return mutateText(text);
        std::vector<Json*> nodes;
        collect(json, nodes);
        Json& node = *nodes[pick(0, static_cast<int>(nodes.size()) - 1)];
        // Objects and arrays lose a member half the time; empty ones and scalars are always
        // replaced.
        if (node.is_object() && !node.empty() && pick(0, 1)) {
            auto member = node.begin();
            std::advance(member, pick(0, static_cast<int>(node.size()) - 1));
            node.erase(member.key());
        } else if (node.is_array() && !node.empty() && pick(0, 1)) {
            node.erase(pick(0, static_cast<int>(node.size()) - 1));
        } else {
            node = hostileValue();
        }
        return writeJson(json, 1);
    }

    std::mt19937 random_;
};

// Plans a few seconds of `song`: finite, ordered and bounded events.
void expectBoundedPlan(const Song& song, int mutant)
{
    // Events must be finite and never go back in time; the loop ends at the first event past 3 s.
    Planner planner(song, 0.0, mutant);
    std::size_t events = 0;
    double last = 0;
    while (const auto event = planner.next()) {
        ASSERT_TRUE(std::isfinite(event->time)) << "mutant " << mutant;
        ASSERT_GE(event->time, last) << "mutant " << mutant;
        last = event->time;
        // Far more than a few seconds can hold, even at the planner's bounds.
        ASSERT_LT(++events, 200000u) << "mutant " << mutant;
        if (event->time > 3.0)
            break;
    }
}

class StoredStateRobustness : public TempFolderTest { };

TEST_F(StoredStateRobustness, MutatedStoresStartSafelyAndKeepACopyOfWhatTheyLose)
{
    // A valid state is saved once and its stored text becomes the base of every mutant.
    KeyValueStore store((folder / "taktra.sqlite").string());
    const SongImport file = importSongs(validFile());
    StoredState valid;
    valid.songs = file.songs;
    valid.setlists = file.setlists;
    valid.settings.rhythm = file.songs[1].sections[0].rhythm;
    valid.settings.mix.drone.kind = "tanpura";
    ASSERT_EQ(saveState(store, valid), std::nullopt);
    const std::string validText = store.get(kStateKey).value();

    // 1500 mutants from a fixed seed.
    Mutator mutator(20261217);
    int told = 0;
    for (int i = 0; i < 1500; ++i) {
        const std::string mutant = mutator.mutate(validText);
        store.put(kStateKey, mutant);
        std::vector<std::string> notices;
        const StoredState state = loadState(store, &notices);
        // Settings and songs that come through loading must already be repaired: repairing them
        // again changes nothing in their written form.
        ASSERT_EQ(writeJson(toJson(repairSettings(state.settings))), writeJson(toJson(state.settings)))
            << "mutant " << i;
        for (const Song& song : state.songs) {
            ASSERT_EQ(writeJson(toJson(repairSong(song))), writeJson(toJson(song))) << "mutant " << i;
            expectBoundedPlan(song, i);
        }
        // The live song built from the settings' rhythm and tempo must plan bounded events too.
        expectBoundedPlan(liveSong(state.settings.rhythm, state.settings.bpm), i);
        if (!notices.empty()) {
            ++told;
            // The notice names the key the stored text was copied to, and the copy is whole.
            const auto at = notices.back().find("taktra.v1.damaged-");
            ASSERT_NE(at, std::string::npos) << notices.back();
            // taktra.v1. is ten characters, so the search for the dot that ends the key starts
            // after them, at damaged-; with no later dot the key runs to the end of the notice.
            const std::string key = notices.back().substr(at, notices.back().find('.', at + 10) - at);
            ASSERT_EQ(store.get(key), mutant) << "mutant " << i;
            // The checked copy is emptied before the next mutant.
            store.put(key, "");
        }
        // What was loaded saves and loads again as it is.
        ASSERT_EQ(saveState(store, state), std::nullopt);
        const StoredState again = loadState(store);
        ASSERT_EQ(writeJson(toJson(again.settings)), writeJson(toJson(state.settings))) << "mutant " << i;
        ASSERT_EQ(again.songs.size(), state.songs.size()) << "mutant " << i;
    }
    EXPECT_GT(told, 300); // enough mutants lose something for the copies to be tested
}

TEST(SongFileRobustness, MutatedFilesImportSafelyAndPlanBoundedEvents)
{
    const std::string valid = validFile();
    Mutator mutator(20261216);
    int imported = 0;
    int planned = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string text = mutator.mutate(valid);
        // A failed import must say why and hand back no songs or setlists at all.
        const SongImport result = importSongs(text);
        if (!result.ok()) {
            EXPECT_FALSE(result.error.empty());
            EXPECT_TRUE(result.songs.empty() && result.setlists.empty());
            continue;
        }
        ++imported;
        for (const Song& song : result.songs) {
            // A song that imports is already within the invariants, so repairing it changes
            // nothing.
            ASSERT_EQ(writeJson(toJson(repairSong(song))), writeJson(toJson(song))) << "mutant " << i;
            expectBoundedPlan(song, i);
            ++planned;
        }
    }
    // The mutations must leave enough files readable for the planning to mean something.
    EXPECT_GT(imported, 300);
    EXPECT_GT(planned, 300);
}

} // namespace
