/*
 * Checks the song file format end to end: exportSongs writes songs and setlists as text,
 * importSongs reads such text back into a SongImport with songs, setlists, an error string and
 * notices, and shareFileName turns a song name into a file name. Most tests feed export straight
 * into import, so a round trip must keep every member of every record except ids, which import
 * replaces with fresh ones while rewriting setlist references to match. A refused file yields only
 * an error, with no songs or setlists. Damaged but readable records are brought into range instead
 * of refused, and bars beyond the bounds are cut down with one notice.
 */
#include "library/song_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "library/demo.h"
#include "library/record_json.h"
#include "library/repair.h"
#include "rhythm/planner.h"

namespace {

// Reads a whole fixture file from the folder named by TAKTRA_LIBRARY_FIXTURES, in binary mode so
// line endings compare byte for byte; a file that cannot be opened yields an empty string.
std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(TAKTRA_LIBRARY_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Renders a Json value through the project's own writer, so records are compared as the exact text
// they would be written as.
std::string text(const Json& json)
{
    return writeJson(json);
}

// The demo song with section ids that stay put, so that its file can be compared.
Song demoSongWithFixedIds()
{
    Song song = demoSongs()[0];
    // Ids become "s" plus the 1-based index: section 0 gets "s1" and section 4 gets "s5", the same
    // on every call, unlike demoSongs' own ids.
    for (std::size_t i = 0; i < song.sections.size(); ++i)
        song.sections[i].id = std::to_string(i + 1).insert(0, 1, 's');
    return song;
}

TEST(SongFile, ExportOfTheDemoSongIsExactlyTheHandWrittenFile)
{
    // Exported with no setlists and compared byte for byte, so any change to member order,
    // indentation or number format in exportSongs fails here.
    const std::string exported = exportSongs({demoSongWithFixedIds()}, {});
    EXPECT_EQ(exported, fixture("demo_song.json"));
    // Pins the header on its own: format first, version 1 second, one-space indentation.
    EXPECT_TRUE(exported.starts_with("{\n \"format\": \"taktra-songs\",\n \"version\": 1,\n"));
}

TEST(SongFile, ImportGivesFreshIdsAndKeepsEverythingElse)
{
    const Song original = demoSongWithFixedIds();
    // The setlist names the song twice and also an id that is in no song; after import only the
    // two matching references remain, both rewritten to the song's new id.
    const Setlist setlist{"set", "Gig", {"demo-rock", "elsewhere", "demo-rock"}, true};
    const SongImport imported = importSongs(exportSongs({original}, {setlist}));
    ASSERT_TRUE(imported.ok()) << imported.error;
    ASSERT_EQ(imported.songs.size(), 1u);
    const Song& song = imported.songs[0];
    // Import never keeps the exported id; it hands out a fresh eight-character one.
    EXPECT_NE(song.id, original.id);
    EXPECT_EQ(song.id.size(), 8u);
    ASSERT_EQ(song.sections.size(), original.sections.size());
    for (std::size_t i = 0; i < song.sections.size(); ++i) {
        EXPECT_NE(song.sections[i].id, original.sections[i].id);
        // Given back its old id, each imported section must write exactly the same JSON, so every
        // member except the id survived.
        Section withOldId = song.sections[i];
        withOldId.id = original.sections[i].id;
        EXPECT_EQ(text(toJson(withOldId)), text(toJson(original.sections[i])));
    }
    EXPECT_NE(song.sections[0].id, song.sections[1].id);
    EXPECT_EQ(song.notes, original.notes);
    EXPECT_EQ(song.countInBars, 1);

    ASSERT_EQ(imported.setlists.size(), 1u);
    EXPECT_NE(imported.setlists[0].id, "set");
    EXPECT_EQ(imported.setlists[0].name, "Gig");
    EXPECT_TRUE(imported.setlists[0].autoAdvance);
    EXPECT_EQ(imported.setlists[0].songIds, (std::vector<std::string>{song.id, song.id}));

    // A second import of the same text gets ids unlike the first's, so importing a file twice adds
    // two songs instead of merging them.
    const SongImport again = importSongs(exportSongs({original}, {setlist}));
    ASSERT_TRUE(again.ok());
    EXPECT_NE(again.songs[0].id, song.id); // two independent copies
}

TEST(SongFile, ASetlistFollowsTheLaterOfTwoSongsWithOneId)
{
    // Both songs carry id "a"; the setlist's single reference resolves to the later song's new id,
    // not the first's.
    const SongImport imported = importSongs(R"({"format":"taktra-songs","songs":[
        {"id":"a","name":"first","sections":[]},{"id":"a","name":"second","sections":[]}],
        "setlists":[{"songIds":["a"]}]})");
    ASSERT_TRUE(imported.ok()) << imported.error;
    ASSERT_EQ(imported.songs.size(), 2u);
    EXPECT_EQ(imported.setlists[0].songIds, std::vector<std::string>{imported.songs[1].id});
}

TEST(SongFile, VersionIsNotLookedAtAndSetlistsMayBeMissing)
{
    // Only format and a songs list are looked at: a version of 7 or of the wrong type and a null
    // setlists member all import as an empty file.
    for (const char* file : {R"({"format":"taktra-songs","version":7,"songs":[]})",
                             R"({"format":"taktra-songs","songs":[],"setlists":null})",
                             R"({"songs":[],"version":"two","format":"taktra-songs"})"}) {
        SCOPED_TRACE(file);
        const SongImport imported = importSongs(file);
        EXPECT_TRUE(imported.ok()) << imported.error;
        EXPECT_TRUE(imported.setlists.empty());
    }
}

TEST(SongFile, FilesThatAreNotSongFilesAreRefusedWithAMessage)
{
    // Each case pairs a file with its exact error: a missing or wrongly cased format, songs that
    // are not a list, a missing songs list and a top level that is not an object all get
    // kNotSongFileMessage, while a song without sections or a setlist without songIds gets its own
    // message.
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {R"({"version":1,"songs":[]})", kNotSongFileMessage},
        {R"({"format":"taktra-songs","songs":{}})", kNotSongFileMessage},
        {R"({"format":"Taktra-songs","songs":[]})", kNotSongFileMessage},
        {R"({"format":"taktra-songs"})", kNotSongFileMessage},
        {R"([{"format":"taktra-songs","songs":[]}])", kNotSongFileMessage},
        {R"("taktra-songs")", kNotSongFileMessage},
        {R"({"format":"taktra-songs","songs":[{"name":"no sections"}]})",
         "A song in this file has no list of sections."},
        {R"({"format":"taktra-songs","songs":[7]})", "A song in this file has no list of sections."},
        {R"({"format":"taktra-songs","songs":[],"setlists":[{"name":"x"}]})",
         "A setlist in this file has no list of songs."},
    };
    // A refused file gives nothing partial: both lists must be empty whatever came before the
    // fault.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const SongImport imported = importSongs(c.file);
        EXPECT_EQ(imported.error, c.message);
        EXPECT_TRUE(imported.songs.empty());
        EXPECT_TRUE(imported.setlists.empty());
    }
}

TEST(SongFile, TextThatIsNotJsonSaysWhereTheReaderStopped)
{
    // Empty text, text that stops mid-list, a bare word and a number beyond double range all fail
    // in the JSON reader itself, before the format is checked.
    for (const char* file : {"", "{\"format\": \"taktra-songs\",\n \"songs\": [", "hello", "{\"a\": 1e400}"}) {
        SCOPED_TRACE(file);
        const SongImport imported = importSongs(file);
        EXPECT_FALSE(imported.ok());
        EXPECT_NE(imported.error, kNotSongFileMessage);
        // The message must name a place, so it holds at least one digit, and it must not begin
        // with "[json".
        EXPECT_NE(imported.error.find_first_of("0123456789"), std::string::npos) << imported.error; // a place
        EXPECT_FALSE(imported.error.starts_with("[json")) << imported.error;
    }
    EXPECT_NE(importSongs("{\"format\": \"taktra-songs\",\n \"songs\": [").error.find("line 2"), std::string::npos);
}

TEST(SongFile, DamagedRecordsAreBroughtWithinTheInvariants)
{
    // Every member here has the wrong type or lies out of range; import still succeeds, and the
    // expectations below trace each value's repair.
    const SongImport imported = importSongs(R"({"format":"taktra-songs","songs":[{"id":5,"name":["x"],"sections":[
        {"rhythm":null,"bpm":"fast"},
        {"bpm":1e300,"bars":-4},
        {"rhythm":{"beats":[]},"bpmEnd":0},
        {"rhythm":{"beats":[{"units":0,"subs":1000000000,"accent":9,"subAccents":[1,7,-2,"x"]},
                            {"units":1e300,"bols":[1,"Dha"]}],
                   "swing":5,"family":"jazz","voice":null,
                   "poly":{"on":true,"count":1e9},"bolLayer":{"on":true,"bols":["Dha"],"ratio":-1}}}],
        "countInBars":99,"automation":{"trainer":{"on":true,"everyBars":0,"stepBpm":-1e300}}}]})");
    ASSERT_TRUE(imported.ok()) << imported.error;
    const Song& song = imported.songs[0];
    // A name given as a list becomes the empty string.
    EXPECT_EQ(song.name, "");
    // A count-in of 99 bars is clamped to 4.
    EXPECT_EQ(song.countInBars, 4);
    ASSERT_EQ(song.sections.size(), 4u);
    EXPECT_EQ(song.sections[0].rhythm.name, "4/4");
    EXPECT_EQ(song.sections[0].bpm, 120);
    // bpm 1e300 is clamped to 600, and bars -4 rise to 0.
    EXPECT_EQ(song.sections[1].bpm, 600);
    EXPECT_EQ(song.sections[1].bars, 0);
    // An empty beats list gives way to four beats, and bpmEnd 0 rises to 10.
    EXPECT_EQ(song.sections[2].rhythm.beats.size(), 4u);
    EXPECT_EQ(song.sections[2].bpmEnd, 10);
    const Rhythm& rhythm = song.sections[3].rhythm;
    ASSERT_EQ(rhythm.beats.size(), 2u);
    // units 0 rises to 1, a billion subdivisions fall to kMaxSubs, accent 9 falls to 3, and
    // subAccents 1, 7, -2, "x" become 1, 3, 0, 1: numbers clamp into 0..3 and a non-number becomes
    // 1.
    EXPECT_EQ(rhythm.beats[0].units, 1);
    EXPECT_EQ(rhythm.beats[0].subs, Planner::kMaxSubs);
    EXPECT_EQ(rhythm.beats[0].accent, 3);
    EXPECT_EQ(rhythm.beats[0].subAccents, (std::vector<int>{1, 3, 0, 1}));
    EXPECT_EQ(rhythm.beats[1].units, Planner::kMaxUnits);
    // Only string syllables are kept: [1, "Dha"] becomes ["Dha"].
    EXPECT_EQ(rhythm.beats[1].bols, std::vector<std::string>{"Dha"});
    // swing 5 is clamped to 0.6; the unknown family "jazz" and the null voice fall back to western
    // and click.
    EXPECT_EQ(rhythm.swing, 0.6);
    EXPECT_EQ(rhythm.family, "western");
    EXPECT_EQ(rhythm.voice, "click");
    // A poly count of 1e9 is clamped to kMaxPolyCount, and a negative bol ratio becomes 1.
    EXPECT_EQ(rhythm.poly->count, Planner::kMaxPolyCount);
    EXPECT_EQ(rhythm.bolLayer->ratio, 1);
    // everyBars 0 rises to 1, and stepBpm -1e300 stops at minus kMaxBpm, so a trainer step may
    // stay negative.
    EXPECT_EQ(song.automation.trainer.everyBars, 1);
    EXPECT_EQ(song.automation.trainer.stepBpm, -Planner::kMaxBpm);
}

TEST(SongFile, HugeAndDeeplyNestedFilesAreHandledQuickly)
{
    // One clock spans every import below, so the 30-second bound covers all of them together.
    const auto start = std::chrono::steady_clock::now();
    const std::string tooDeep =
        "This song file is too large to read: it nests lists and objects more than 64 levels deep.";
    // Bare brackets and objects nested inside a songs list both stop at more than 64 levels, with
    // the same message.
    EXPECT_EQ(importSongs(std::string(200000, '[')).error, tooDeep);
    EXPECT_EQ(importSongs(R"({"format":"taktra-songs","songs":[)" + std::string(100000, '{')).error, tooDeep);

    // 50 MB of tiny values would cost the reader gigabytes: refused before reading.
    std::string values = R"({"format":"taktra-songs","songs":[{"sections":[],"x":[)";
    // Appends "0," until the text reaches 50 MiB, about 26 million values, far beyond the
    // 2000000-value bound the message names.
    while (values.size() < 50 * 1024 * 1024)
        values += "0,";
    EXPECT_EQ(importSongs(values + "0]}]}").error,
              "This song file is too large to read: it holds more than 2000000 values.");

    // 50 MB of notes: read in full, nothing else grows.
    const std::string notes(50 * 1024 * 1024, 'n');
    // A 50 MiB string is one value, so the value bound never stops it and it must arrive whole in
    // notes.
    const SongImport big =
        importSongs(R"({"format":"taktra-songs","songs":[{"sections":[],"notes":")" + notes + "\"}]}");
    ASSERT_TRUE(big.ok()) << big.error;
    EXPECT_EQ(big.songs[0].notes->size(), notes.size());
    // Generous: this is a hang guard, not a speed target.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(SongFile, BarsBeyondTheBoundsAreCutDownAndTheImportSaysSo)
{
    // Builds a file with one song named Long whose only section has the given beats.
    const auto fileWith = [](const Json& beats) {
        return writeJson(Json{{"format", "taktra-songs"},
                              {"songs", {{{"name", "Long"}, {"sections", {{{"rhythm", {{"beats", beats}}}}}}}}}});
    };
    const Json beat = {{"units", 1}, {"subs", 1}};
    // A busy beat holds 64 subdivisions and 64 syllables, so it counts 128 toward the 4096 clicks
    // and syllables a bar may hold: 4096 / 128 = 32 beats are kept.
    const Json busyBeat = {{"units", 1}, {"subs", 64}, {"bols", Json(std::vector<std::string>(64, "Ta"))}};
    const struct {
        const char* name;
        Json beats;
        std::size_t kept;
    } cases[] = {
        {"at the beat bound", Json(std::vector<Json>(kMaxBarBeats, beat)), kMaxBarBeats},
        {"200,000 beats", Json(std::vector<Json>(200000, beat)), kMaxBarBeats},
        {"5,000 beats of 64 subdivisions and syllables", Json(std::vector<Json>(5000, busyBeat)), kMaxBarEvents / 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SongImport imported = importSongs(fileWith(c.beats));
        ASSERT_TRUE(imported.ok()) << imported.error;
        EXPECT_EQ(imported.songs[0].sections[0].rhythm.beats.size(), c.kept);
        // A notice appears only when beats were dropped, and then exactly one, naming the song and
        // both bounds.
        if (c.kept == c.beats.size()) {
            EXPECT_TRUE(imported.notices.empty());
        } else {
            ASSERT_EQ(imported.notices.size(), 1u);
            EXPECT_EQ(imported.notices[0], "The song \"Long\" was cut down: a bar holds at most 256 beats and 4096 "
                                           "clicks and syllables.");
        }
    }
}

TEST(SongFile, MembersOfANewerVersionComeThroughImportAndExport)
{
    // Adds members these records do not know at song, section, rhythm, beat and setlist level,
    // then writes the file with an indentation of 1.
    Json file = Json::parse(exportSongs(demoSongs(), {Setlist{"set", "Gig", {"demo-rock"}, true}}));
    file["songs"][0]["rating"] = 5;
    file["songs"][0]["sections"][0]["lyrics"] = "la la";
    file["songs"][0]["sections"][0]["rhythm"]["feel"] = {{"shuffle", true}};
    file["songs"][0]["sections"][0]["rhythm"]["beats"][0]["light"] = "red";
    file["setlists"][0]["venue"] = "Hall";
    const SongImport imported = importSongs(writeJson(file, 1));
    ASSERT_TRUE(imported.ok()) << imported.error;

    // Exporting the imported records must write each unknown member back with its value unchanged.
    const Json again = Json::parse(exportSongs(imported.songs, imported.setlists));
    const Json& song = again["songs"][0];
    EXPECT_EQ(song["rating"], 5);
    EXPECT_EQ(song["sections"][0]["lyrics"], "la la");
    EXPECT_EQ(song["sections"][0]["rhythm"]["feel"], (Json{{"shuffle", true}}));
    EXPECT_EQ(song["sections"][0]["rhythm"]["beats"][0]["light"], "red");
    EXPECT_EQ(again["setlists"][0]["venue"], "Hall");
    // Written after the record's own members, which keep their order.
    EXPECT_EQ(std::prev(song.end()).key(), "rating");
    EXPECT_EQ(song.begin().key(), "id");
}

TEST(SongFile, ShareFileNameKeepsOnlyPlainCharacters)
{
    // Each run of characters other than letters, digits, '_' and '-' becomes one '_': ": " and
    // "../../" each shrink to a single '_', each accented letter to '_', and an existing '_' stays
    // beside the one for ':'.
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"Example: rock song map", "Example_rock_song_map.json"},
        {"Ādi tāḷam", "_di_t_am.json"},
        {"", ".json"},
        {"My song / take 2", "My_song_take_2.json"},
        {"a_:b-c", "a__b-c.json"},
        {"../../etc/passwd", "_etc_passwd.json"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shareFileName(c.name), c.file) << c.name;
    EXPECT_STREQ(kAllSongsFileName, "taktra-songs.json");
}

TEST(DemoContent, EveryCallMakesNewSectionIds)
{
    // demoSongs makes new section ids on each call, while the song's own id and the demo setlist's
    // reference to it stay the same.
    const Song first = demoSongs()[0];
    const Song second = demoSongs()[0];
    ASSERT_EQ(first.sections.size(), 5u);
    for (std::size_t i = 0; i < first.sections.size(); ++i)
        EXPECT_NE(first.sections[i].id, second.sections[i].id);
    EXPECT_EQ(demoSetlists()[0].songIds, std::vector<std::string>{first.id});
}

} // namespace
