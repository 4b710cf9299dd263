#include "app/shell/shell.h"

#include "audio/graph/offline_audio_context.h"
#include "library/stored_state.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A tempo drag hands every step to the writer thread; closing the window must not lose the
// steps it has not written yet.
TEST(AppStateSaving, TheNewestChangeIsInTheStoreWhenTheShellGoes)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("store.sqlite").toStdString();
    {
        KeyValueStore store(path);
        Shell shell(
            store, [] { return std::unique_ptr<AudioContext>(std::make_unique<OfflineAudioContext>(48000.0)); }, 0);
        for (int bpm = 60; bpm <= 260; ++bpm)
            shell.context().setSettings({.bpm = bpm});
    }
    KeyValueStore store(path);
    std::vector<std::string> notices;
    EXPECT_EQ(loadState(store, &notices).settings.bpm, 260);
    EXPECT_TRUE(notices.empty());
}
