/*
 * Checks the library notice band that the shell shows when its stored state cannot be read. A
 * damaged value under the state key yields a visible label that says the app started afresh and
 * names the store file and the key of the kept copy. The Dismiss button hides that label, and an
 * empty store shows no band at all.
 */
#include "app/shell/shell.h"

#include "audio/graph/offline_audio_context.h"
#include "library/stored_state.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(NoticeBanner, TheWindowSaysWhenTheSavedSongsCouldNotBeReadAndWhereTheCopyIs)
{
    QTemporaryDir folder;
    KeyValueStore store(folder.filePath("store.sqlite").toStdString());
    // The stored text breaks off in the middle of a JSON object, so loading it fails while the
    // shell starts, before anything is shown.
    store.put(kStateKey, "{\"songs\":[{\"name\":");
    Shell shell(
        store, [] { return std::unique_ptr<AudioContext>(std::make_unique<OfflineAudioContext>(48000.0)); }, 0);
    shell.show();

    // The band is found by its accessible name; if several labels share it, the last one found is
    // the one checked.
    QLabel* notice = nullptr;
    for (QLabel* label : shell.findChildren<QLabel*>())
        if (label->accessibleName() == "Library notice")
            notice = label;
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().startsWith("The saved songs and settings could not be read; Taktra started afresh."))
        << notice->text().toStdString();
    // The copy's key ends with a part this test does not fix, so only the store path and the fixed
    // key prefix are matched.
    EXPECT_TRUE(notice->text().contains(QString::fromStdString(store.path()) + " under the key taktra.v1.damaged-"));

    for (QPushButton* button : shell.findChildren<QPushButton*>())
        if (button->text() == "Dismiss")
            button->click();
    EXPECT_FALSE(notice->isVisible());
}

TEST(NoticeBanner, AStoreWithNothingToTellShowsNoBand)
{
    QTemporaryDir folder;
    KeyValueStore store(folder.filePath("store.sqlite").toStdString());
    // A fresh store gives loadState nothing to report, so no label with the notice's name may be
    // visible.
    Shell shell(
        store, [] { return std::unique_ptr<AudioContext>(std::make_unique<OfflineAudioContext>(48000.0)); }, 0);
    shell.show();
    for (QLabel* label : shell.findChildren<QLabel*>())
        EXPECT_FALSE(label->accessibleName() == "Library notice" && label->isVisible());
}
