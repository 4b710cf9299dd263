/*
 * Drives the app's file choosers with a timer that answers the modal dialog, then checks the bytes
 * written or read in a temporary folder. answerChooser must be called before saveFile or openFile,
 * which wait for the chooser to close.
 */
#include "app/controls/file_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "library/song_file.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class FileDialogsTest : public TempFolderTest {
protected:
    // Answers the next file chooser: chooses `file` (relative to the folder), or cancels when
    // it is empty. Records the chooser's name filters.
    void answerChooser(const std::string& file)
    {
        // A zero timer fires once the chooser's own event loop is running, so by then the dialog
        // is the active modal widget.
        QTimer::singleShot(0, [this, file] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            filters = dialog->nameFilters();
            // The first selected file is the name the chooser proposed, before the test picks its
            // own.
            suggested = dialog->selectedFiles().value(0).toStdString();
            if (file.empty()) {
                dialog->reject();
                return;
            }
            dialog->setDirectory(QString::fromStdString(folder.string()));
            dialog->selectFile(QString::fromStdString((folder / file).string()));
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept checks the choice
        });
    }

    std::string readBytes(const std::string& file)
    {
        std::ifstream in(folder / file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    void writeBytes(const std::string& file, const std::string& bytes)
    {
        std::ofstream(folder / file, std::ios::binary) << bytes;
    }

    QStringList filters;
    std::string suggested;
};

TEST_F(FileDialogsTest, SavedTextIsWrittenAsUtf8UnderTheChosenName)
{
    const std::string text = "{\n \"name\": \"Ādi tāḷam\"\n}";
    answerChooser("Adi.json");
    // nullopt means no error; the name passed in is only proposed, and the file lands under the
    // chosen one.
    EXPECT_EQ(saveFile("_di_t_am.json", text), std::nullopt);
    EXPECT_EQ(readBytes("Adi.json"), text);
    EXPECT_TRUE(suggested.ends_with("_di_t_am.json")) << suggested;
    EXPECT_TRUE(filters.join(' ').contains("*.json")) << filters.join(' ').toStdString();
}

TEST_F(FileDialogsTest, OpenedTextSkipsTheByteOrderMark)
{
    // The text is written with a UTF-8 byte order mark before it, which openFile must drop.
    writeBytes("songs.json", "\xEF\xBB\xBF{\"format\":\"taktra-songs\"}");
    answerChooser("songs.json");
    const std::optional<OpenedFile> opened = openFile(kSongFileAccept);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->error, "");
    EXPECT_EQ(opened->text, "{\"format\":\"taktra-songs\"}");
    EXPECT_TRUE(filters.join(' ').contains("*.json")) << filters.join(' ').toStdString();
}

TEST_F(FileDialogsTest, CancellingChoosesNothing)
{
    answerChooser("");
    EXPECT_FALSE(openFile(kSongFileAccept));
    answerChooser("");
    EXPECT_EQ(saveFile("taktra-songs.json", "text"), std::nullopt);
    // Neither cancel leaves any file behind.
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(FileDialogsTest, FilesThatCannotBeReadOrWrittenGiveAMessage)
{
    const OpenedFile missing = readTextFile((folder / "missing.json").string());
    EXPECT_TRUE(missing.text.empty());
    EXPECT_NE(missing.error.find("missing.json"), std::string::npos) << missing.error;

    // A folder that does not exist makes the write fail, and the message names the file.
    const std::optional<std::string> unwritable = writeTextFile((folder / "no-folder" / "x.json").string(), "text");
    ASSERT_TRUE(unwritable);
    EXPECT_NE(unwritable->find("x.json"), std::string::npos) << *unwritable;

    // Seeking 65 MiB in and writing one byte makes a file just over 65 MiB without writing its
    // contents.
    std::ofstream(folder / "huge.json").seekp(65 * 1024 * 1024) << 'x';
    EXPECT_NE(readTextFile((folder / "huge.json").string()).error.find("too large"), std::string::npos);
}

} // namespace
