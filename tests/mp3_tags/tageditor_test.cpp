// The single-file tag editor and its two matches.
#include "mp3/editmp3tags.h"
#include "mp3/filelist.h"
#include "mp3/frmmatchwithsongvault.h"
#include "mp3/frmtagwizardpg1.h"
#include "mp3/frmtracks.h"
#include "mp3/mp3state.h"
#include "mp3/tagfields.h"
#include "platform/cddb/cddberror.h"
#include "platform/dialogs/errortext.h"
#include "platform/forms/handlers.h"
#include "platform/forms/windowregistry.h"
#include "shell/uitext.h"
#include "tests/cddb/fixtures.h"
#include "tests/mp3_tags/tagwindowfixture.h"
#include "tests/support/log_kept.h"
#include "tests/support/process_locks.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <unistd.h>

class TagEditor : public TagWindowTest {
protected:
    // Opened as the collection window opens it, through the members it sets by name.
    EditMP3Tags* open(const QString& path)
    {
        auto* editor = new EditMP3Tags;
        forms::SetMember(editor, "filename", path);
        forms::CallMember(editor, "LoadTagInfo");
        forms::CallMember(editor, "ShowTagItems");
        forms::CallMember(editor, "EnableTagItems");
        Messages().shown.clear();
        return editor;
    }
};

TEST_F(TagEditor, ShowsTheTagAndSavesTheBoxes)
{
    const cddb::Id3TagObject original = fullTag(QStringLiteral("A"));
    const QString path = mp3(QStringLiteral("song.mp3"), original);
    EditMP3Tags* editor = open(path);
    EXPECT_EQ(editor->BoxTexts(), TagFieldValues(original));
    EXPECT_EQ(editor->txtFileName->text(), path);
    EXPECT_TRUE(editor->txtArtist->isEnabled());
    EXPECT_FALSE(editor->txtFileID->isEnabled());
    EXPECT_FALSE(editor->TagInfoChanged()) << "an untouched tag is no change";

    editor->cmdSaveTag_Click();
    EXPECT_EQ(ShownTexts(), QStringList{UIText("NoChangesToSave")});
    EXPECT_FALSE(TagsSaved());

    editor->txtTrackTitle->setText(QStringLiteral("Ωmega"));
    editor->txtcomments->setPlainText(QStringLiteral("line 1\nline 2"));
    EXPECT_TRUE(editor->TagInfoChanged());
    Messages().shown.clear();
    editor->cmdSaveTag_Click();
    EXPECT_EQ(ShownTexts(), QStringList{UIText("AllMP3TagsSaved")});
    EXPECT_TRUE(TagsSaved());
    cddb::Id3TagObject expected = original;
    expected.Title = QStringLiteral("Ωmega");
    expected.Comments = QStringLiteral("line 1\nline 2");
    EXPECT_EQ(tagOf(path), expected);
    EXPECT_FALSE(editor->TagInfoChanged()) << "after a save closing asks nothing";

    Messages().shown.clear();
    QPointer<EditMP3Tags> gone(editor);
    editor->cmdOK_Click();
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); })) << "the editor is unloaded when it closes";
}

// A tag that cannot be read, a version 2.2 tag holding a frame version 2.3 cannot carry, a tag
// after other bytes, one with frames at its end TagLib does not read and a version 2.2 tag too large
// to convert (read, but not saved) are left as they are, and the message says which.
TEST_F(TagEditor, ATagThatCannotBeReadOrWrittenAgainIsNotOverwritten)
{
    const QByteArray crm("CRM\0\0\x0downer\0note\0\x01\x02", 19);
    const QByteArray title("TT2\0\0\x0a\0Old title", 16);
    const QByteArray version22 = QByteArray("ID3\x02\0\0\0\0\0", 9) + char(title.size() + crm.size()) + title + crm;
    // Left by another tool before the tag, which TagLib finds and the editor shows.
    const QByteArray title23("TIT2\0\0\0\x0a\0\0\0Old title", 20);
    const QByteArray afterBytes = QByteArray(1000, 'x') + QByteArray("ID3\x03\0\0\0\0\0", 9) + char(title23.size()) + title23;
    // A version 2.4 tag with a footer, whose last frame TagLib does not read (another reader shows it).
    const QByteArray title24("TIT2\0\0\0\x0a\0\0\0Old title", 20);
    const QByteArray track24("TRCK\0\0\0\x05\0\0\0" "1/10", 15);
    const QByteArray endUnread = QByteArray("ID3\x04\0\x10\0\0\0", 9) + char(title24.size() + track24.size()) + title24
                                 + track24 + QByteArray("3DI\x04\0\x10\0\0\0", 9) + char(title24.size() + track24.size());
    // A version 2.2 tag of timing events the read keeps as their bytes, which the save, converting
    // the tag to version 2.3, would build one by one: more than any real tag holds.
    const QByteArray eventData = QByteArray(1, '\x02') + QByteArray("\x01\0\0\0\x01", 5).repeated(100001);
    const qsizetype eventSize = eventData.size();
    const QByteArray events = "ETC" + QByteArray(1, char(eventSize >> 16)) + char(eventSize >> 8) + char(eventSize) + eventData;
    const qsizetype manySize = title.size() + events.size();
    const QByteArray manyEvents = QByteArray("ID3\x02\0\0", 6) + char((manySize >> 21) & 0x7f) + char((manySize >> 14) & 0x7f)
                                  + char((manySize >> 7) & 0x7f) + char(manySize & 0x7f) + title + events;
    struct Case {
        QString name;
        QByteArray tag; // empty: a tag TagLib reads no frames from
        int error;
        QString frames; // those the message names
        QString english;
    };
    const Case cases[] = {
        {QStringLiteral("extended.mp3"), {}, cddb::UnreadableTagError, QString(), QString()},
        {QStringLiteral("v22.mp3"), version22, cddb::UnconvertibleTagError, QStringLiteral("CRM"),
         QStringLiteral(" holds frames that an ID3v2.3 tag cannot carry (CRM), so it is not overwritten.\r"
                        "The file has not been changed.")},
        {QStringLiteral("after other bytes.mp3"), afterBytes, cddb::TagAfterOtherBytesError, QString(),
         QStringLiteral(" follows other bytes at the start of the file: it is read, but a change to it is not saved.\r"
                        "The file has not been changed.")},
        {QStringLiteral("end unread.mp3"), endUnread, cddb::TagEndUnreadError, QString(),
         QStringLiteral(" holds frames at its end that are not read: it is read, but a change to it is not saved.\r"
                        "The file has not been changed.")},
        {QStringLiteral("many events.mp3"), manyEvents, cddb::OversizedConversionError, QString(),
         QStringLiteral(" is read, but it is too large to be converted to ID3v2.3 as a save writes it (more frames than "
                        "any real tag holds, or more than the free memory holds), so a change to it is not saved.\r"
                        "The file has not been changed.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QString path = unreadableMp3(c.name);
        if (!c.tag.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.tag + Mp3Frames(20));
        }
        const QByteArray before = ReadAll(path);
        EditMP3Tags* editor = open(path);
        if (c.error == cddb::TagAfterOtherBytesError || c.error == cddb::TagEndUnreadError
            || c.error == cddb::OversizedConversionError) {
            EXPECT_EQ(editor->txtTrackTitle->text(), QStringLiteral("Old title")) << "the tag is read";
        }
        editor->txtTrackTitle->setText(QStringLiteral("New title"));
        Messages().shown.clear();
        editor->cmdSaveTag_Click();
        EXPECT_EQ(ShownTexts(), QStringList{TagRefusedText(c.error, path, c.frames)});
        if (!c.english.isEmpty()) {
            EXPECT_EQ(TagRefusedText(c.error, path, c.frames), QStringLiteral("The tag of the file ") + path + c.english);
        }
        EXPECT_EQ(ReadAll(path), before);
        EXPECT_FALSE(TagsSaved());
        EXPECT_TRUE(editor->TagInfoChanged()) << "the edit still counts as unsaved";
        editor->cmdCancel_Click();
    }
}

// The open catalogue and its log, named as MP3 files (by a link, or by a collection row), are
// neither read nor written as such: opening either would drop the connection's locks on it, and a
// tag written into it would destroy the catalogue. The message says why, in the user's language.
TEST_F(TagEditor, TheOpenCataloguesFilesAreNeitherReadNorWrittenAsMp3Files)
{
    conn().Execute("pragma journal_mode = wal");
    conn().Execute("insert into Artiesten (id, naam) values (1, 'In the log')");
    const QString catalogue = conn().Path();
    const auto locked = [&] { return FilesLocked({catalogue, catalogue + "-shm"}); };
    const QStringList held = locked();
    ASSERT_EQ(held.size(), 2);
    ASSERT_TRUE(QFile::link(catalogue, files.filePath("catalogue.mp3")));
    ASSERT_TRUE(QFile::link(catalogue + "-wal", files.filePath("log.mp3")));
    for (const QString& path : {files.filePath("catalogue.mp3"), files.filePath("log.mp3")}) {
        SCOPED_TRACE(path.toStdString());
        Messages().shown.clear();
        auto* editor = new EditMP3Tags;
        forms::SetMember(editor, "filename", path);
        forms::CallMember(editor, "LoadTagInfo");
        EXPECT_EQ(ShownTexts(), QStringList{TagRefusedText(cddb::CatalogueFileError, path)});
        delete editor;
        cddb::Id3TagObject tag;
        tag.Title = QStringLiteral("Over the catalogue");
        try {
            cddb::WriteId3Tag(tag, path);
            ADD_FAILURE() << "written";
        } catch (const cddb::CddbError& e) {
            EXPECT_EQ(e.number(), cddb::CatalogueFileError);
        }
        EXPECT_EQ(locked(), held);
    }
    db::Recordset list = mp3::NewFileList();
    mp3::AppendFile(list, QFileInfo(catalogue).fileName());
    mp3::AppendFile(list, QFileInfo(catalogue).fileName() + "-wal");
    EXPECT_TRUE(mp3::ReadTags(list, QFileInfo(catalogue).absolutePath()));
    EXPECT_EQ(locked(), held);
    EXPECT_EQ(conn().Scalar("select naam from Artiesten").toString(), "In the log");
    EXPECT_EQ(TagRefusedText(cddb::CatalogueFileError, "x.mp3"),
              "The file x.mp3 is the catalogue that is open, or a file that belongs to it.\r"
              "Its tag is neither read nor written.");
}

// A CDDB match reads the file's tag again: a file that has become a link to the open catalogue
// since the editor read it is refused as the read refuses it, in the user's language.
TEST_F(TagEditor, AMatchOnAFileThatBecameTheCatalogueSaysWhyAsTheReadDoes)
{
    const QString path = mp3(QStringLiteral("song.mp3"));
    EditMP3Tags* editor = open(path);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(conn().Path(), path));
    Messages().shown.clear();
    editor->cmdMatchFileWithCDDB_Click();
    EXPECT_EQ(ShownTexts(), QStringList{TagRefusedText(cddb::CatalogueFileError, path)});
    editor->cmdCancel_Click();
}

// The lookup by file reads every MP3 file beside the chosen one: links to the open catalogue and
// to its log's index among them (by name, by a hard link, by the index's name) are no MP3 files of
// the disc and are passed over unopened, which leaves the catalogue's locks, its log and other
// programs' changes alone.
TEST_F(TagEditor, TheLookupByFilePassesOverTheOpenCataloguesFiles)
{
    LogKeptCheck check(conn());
    const QString catalogue = conn().Path();
    ASSERT_TRUE(QFile::link(catalogue, files.filePath("zcat.mp3")));
    ASSERT_EQ(::link(QFile::encodeName(catalogue).constData(), QFile::encodeName(files.filePath("hard.mp3")).constData()), 0);
    ASSERT_TRUE(QFile::link(catalogue + "-shm", files.filePath("index.mp3")));
    server.answer(QStringLiteral("cddb query"), "202 No match found\r\n");
    for (const char* other : {"01 track.mp3", "02 track.mp3", "03 track.mp3"})
        mp3(QString::fromLatin1(other));
    EditMP3Tags* editor = open(files.filePath("01 track.mp3"));
    editor->show();
    QTest::mouseClick(editor->cmdMatchFileWithCDDB, Qt::LeftButton);
    EXPECT_EQ(ShownTexts(), QStringList{UIText("NoMatchFoundForThisFile")});
    const QString query = server.requests.isEmpty() ? QString() : server.requests.last().parameter("cmd");
    EXPECT_EQ(query.split(u' ').value(3), "3") << "a disc of the three MP3 files";
    editor->cmdCancel_Click();
    check.ExpectLogKept();
}

// An MP3 file beside the chosen one that cannot be read would leave the disc a track short, with
// another disc id: the lookup says which file it cannot read and asks the server nothing. A file
// without read permission is that for every user but root; a write-only attribute of the kernel's
// (a regular file to stat) refuses every reader, root too.
TEST_F(TagEditor, TheLookupByFileSaysWhichFileBesideItCannotBeRead)
{
    const bool root = ::geteuid() == 0;
    const char* const sysAttribute = "/sys/bus/platform/uevent";
    const struct {
        const char* name;
        bool usable;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"without read permission", !root,
         [&](const QString& path) {
             mp3(QFileInfo(path).fileName());
             ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
         }},
        {"refused to every reader", ::access(sysAttribute, F_OK) == 0,
         [&](const QString& path) { ASSERT_TRUE(QFile::link(QString::fromLatin1(sysAttribute), path)); }},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.usable)
            continue;
        ++run;
        for (const QString& name : QDir(files.path()).entryList(QDir::Files | QDir::System))
            ASSERT_TRUE(QFile::remove(files.filePath(name)));
        mp3(QStringLiteral("01 track.mp3"));
        const QString unreadable = files.filePath(QStringLiteral("02 track.mp3"));
        c.make(unreadable);
        mp3(QStringLiteral("03 track.mp3"));
        server.requests.clear();
        EditMP3Tags* editor = open(files.filePath(QStringLiteral("01 track.mp3")));
        editor->show();
        QTest::mouseClick(editor->cmdMatchFileWithCDDB, Qt::LeftButton);
        const QStringList shown = ShownTexts();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().contains(unreadable + QStringLiteral(" cannot be read"))) << shown.first().toStdString();
        EXPECT_TRUE(server.requests.isEmpty()) << "a disc of the files that could be read was looked up";
        editor->cmdCancel_Click();
    }
    if (run == 0)
        GTEST_SKIP() << "no file here refuses to be read";
}

// Only the tags processor asks an unregistered user for an e-mail address.
TEST_F(TagEditor, OpensWithoutAskingForARegistration)
{
    user.EmailAddress.clear();
    EditMP3Tags* editor = open(mp3(QStringLiteral("song.mp3"), fullTag(QStringLiteral("A"))));
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_TRUE(editor->txtArtist->isEnabled());
    delete editor;

    auto* processor = new frmTagWizardPg1;
    processor->show();
    EXPECT_EQ(dialogsShown, 1) << "the registration dialog";
    delete processor;
}

TEST_F(TagEditor, AFieldTheTagHoldsCanBeBlankedNotEmptied)
{
    cddb::Id3TagObject tag;
    tag.LeadArtist = QStringLiteral("Björk");
    tag.Comments = QStringLiteral("note");
    EditMP3Tags* editor = open(mp3(QStringLiteral("song.mp3"), tag));
    editor->txtArtist->clear();
    EXPECT_EQ(editor->txtArtist->text(), QStringLiteral(" "));
    editor->txtcomments->clear();
    EXPECT_EQ(editor->txtcomments->toPlainText(), QStringLiteral(" "));
    editor->txtTitle->setText(QStringLiteral("x"));
    editor->txtTitle->clear();
    EXPECT_EQ(editor->txtTitle->text(), QString()) << "the tag holds no album";
}

// A paste into the comment box takes the clipboard's text, and pastes nothing where the clipboard
// has none. On X (the test's second run, under Xvfb) a clipboard nobody owns offers no format at
// all, which Qt 6.4's own paste into a multi-line box does not survive.
TEST_F(TagEditor, PasteIntoTheCommentBoxTakesTheClipboardsTextOrNothing)
{
    const cddb::Id3TagObject tag = fullTag(QStringLiteral("A"));
    EditMP3Tags* editor = open(mp3(QStringLiteral("song.mp3"), tag));
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear(); // nobody owns it now
    if (clipboard->supportsSelection())
        clipboard->clear(QClipboard::Selection);

    QTest::mouseClick(editor->txtcomments->viewport(), Qt::MiddleButton); // X's other paste
    editor->txtcomments->setFocus();
    editor->txtcomments->moveCursor(QTextCursor::End);
    QTest::keySequence(editor->txtcomments, QKeySequence::Paste);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->BoxTexts(), TagFieldValues(tag));

    auto* rich = new QMimeData; // the markup of another program stays out of a plain box
    rich->setHtml(QStringLiteral("<b>bold</b>"));
    rich->setText(QStringLiteral(", pasted"));
    clipboard->setMimeData(rich);
    QTest::keySequence(editor->txtcomments, QKeySequence::Paste);
    EXPECT_EQ(editor->txtcomments->toPlainText(), tag.Comments + QStringLiteral(", pasted"));
    delete editor;
}

TEST_F(TagEditor, ClosingAsksAboutUnsavedChangesUnlessCancelled)
{
    const QString path = mp3(QStringLiteral("song.mp3"), fullTag(QStringLiteral("A")));
    EditMP3Tags* editor = open(path);
    editor->txtGenre->setText(QStringLiteral("Rock"));
    Messages().answers = {dialogs::Answer::No};
    editor->reject(); // Esc and the close box
    EXPECT_EQ(ShownTexts(), QStringList{UIText("MP3UnsavedChanges")});
    EXPECT_EQ(Messages().shown.value(0).buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(tagOf(path).Genre, QStringLiteral("Pop"));

    editor = open(path);
    editor->txtGenre->setText(QStringLiteral("Rock"));
    editor->cmdCancel_Click();
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_EQ(tagOf(path).Genre, QStringLiteral("Pop"));

    editor = open(path);
    editor->txtGenre->setText(QStringLiteral("Rock"));
    Messages().answers = {dialogs::Answer::Yes};
    editor->reject();
    EXPECT_EQ(ShownTexts(), (QStringList{UIText("MP3UnsavedChanges"), UIText("AllMP3TagsSaved")}));
    EXPECT_EQ(tagOf(path).Genre, QStringLiteral("Rock"));
}

// A field longer than a line box holds by default (32,767 characters), such as a genre frame of
// thousands of genres, stays whole while another field is saved.
TEST_F(TagEditor, ALongFieldIsKeptWholeWhenAnotherIsSaved)
{
    cddb::Id3TagObject tag = fullTag(QStringLiteral("A"));
    tag.Genre = QStringLiteral("Genre ").repeated(8000).trimmed();
    const QString path = mp3(QStringLiteral("song.mp3"), tag);
    EditMP3Tags* editor = open(path);
    EXPECT_EQ(editor->txtGenre->text(), tag.Genre);
    EXPECT_FALSE(editor->TagInfoChanged());
    editor->txtTrackTitle->setText(QStringLiteral("New title"));
    editor->cmdOK_Click();
    tag.Title = QStringLiteral("New title");
    EXPECT_EQ(tagOf(path), tag);
}

TEST_F(TagEditor, AnUntouchedCommentKeepsItsLineEnds)
{
    cddb::Id3TagObject tag = fullTag(QStringLiteral("A"));
    tag.Comments = QStringLiteral("line 1\r\nline 2\r\n");
    const QString path = mp3(QStringLiteral("song.mp3"), tag);
    EditMP3Tags* editor = open(path);
    EXPECT_FALSE(editor->TagInfoChanged());
    editor->reject(); // Esc: nothing to ask about
    EXPECT_TRUE(Messages().shown.isEmpty());

    // Another field saved: the comment goes back into the file as it was.
    editor = open(path);
    editor->txtGenre->setText(QStringLiteral("Rock"));
    editor->cmdOK_Click();
    EXPECT_EQ(tagOf(path).Genre, QStringLiteral("Rock"));
    EXPECT_EQ(tagOf(path).Comments, tag.Comments);

    // A typed comment is what the box shows.
    editor = open(path);
    editor->txtcomments->setPlainText(QStringLiteral("line 1\nline 3"));
    EXPECT_TRUE(editor->TagInfoChanged());
    editor->cmdOK_Click();
    EXPECT_EQ(tagOf(path).Comments, QStringLiteral("line 1\nline 3"));
}

TEST_F(TagEditor, OkOnAVanishedFileReportsItTwice)
{
    const QString path = mp3(QStringLiteral("song.mp3"), fullTag(QStringLiteral("A")));
    EditMP3Tags* editor = open(path);
    editor->txtGenre->setText(QStringLiteral("Rock"));
    QFile::remove(path);
    Messages().answers = {dialogs::Answer::OK, dialogs::Answer::Yes};
    editor->cmdOK_Click();
    const QString missing = UIText("CouldNotSaveMP3TagPart1") + path + UIText("CouldNotSaveMP3TagPart2");
    EXPECT_EQ(ShownTexts(), (QStringList{missing, UIText("MP3UnsavedChanges"), missing}));
    EXPECT_FALSE(TagsSaved());
}

TEST_F(TagEditor, AFailedWriteKeepsTheEditsUnsaved)
{
    const QString path = mp3(QStringLiteral("song.mp3"), fullTag(QStringLiteral("A")));
    EditMP3Tags* editor = open(path);
    editor->txtGenre->setText(QStringLiteral("Rock"));
    QFile::setPermissions(path, QFile::ReadOwner);
    editor->cmdSaveTag_Click();
    EXPECT_EQ(ShownTexts(), QStringList{UIText("TagCannotBeSavedFileAccess")});
    EXPECT_FALSE(TagsSaved());
    EXPECT_TRUE(editor->TagInfoChanged()) << "closing must still offer to save the edits";
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(TagEditor, AnUnreadableTagIsReportedAndLeftAlone)
{
    const QString path = files.filePath(QStringLiteral("notes.mp3"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an mp3 file at all");
    file.close();
    EditMP3Tags* editor = open(path);
    Messages().shown.clear();
    editor->LoadTagInfo();
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_TRUE(Messages().shown[0].text.startsWith(QString::number(cddb::InvalidFileError) + QStringLiteral(" - ")));
    const QString why = Messages().shown[0].text;
    editor->EnableTagItems();
    EXPECT_FALSE(editor->txtArtist->isEnabled());
    EXPECT_FALSE(editor->cmdOK->isEnabled());
    EXPECT_TRUE(editor->cmdSaveTag->isEnabled()) << "Save stays to say why nothing is saved";
    Messages().shown.clear();
    editor->show();
    QTest::mouseClick(editor->cmdSaveTag, Qt::LeftButton);
    EXPECT_EQ(ShownTexts(), QStringList{UIText("TagNotSaved") + why});
    EXPECT_EQ(ReadAll(path), QByteArray("not an mp3 file at all"));
    editor->cmdCancel_Click();
}

// A link whose file is gone: the read says the file cannot be found, and Save says that nothing
// was saved and why, as for every other refusal.
TEST_F(TagEditor, SaveOnADanglingLinkSaysNothingWasSaved)
{
    const QString path = files.filePath(QStringLiteral("link.mp3"));
    ASSERT_TRUE(QFile::link(files.filePath(QStringLiteral("gone.mp3")), path));
    EditMP3Tags* editor = open(path);
    Messages().shown.clear();
    editor->LoadTagInfo();
    editor->EnableTagItems();
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_TRUE(Messages().shown[0].text.contains(QStringLiteral("cannot be found"))) << Messages().shown[0].text.toStdString();
    Messages().shown.clear();
    editor->show();
    QTest::mouseClick(editor->cmdSaveTag, Qt::LeftButton);
    EXPECT_EQ(ShownTexts(), QStringList{UIText("CouldNotSaveMP3TagPart1") + path + UIText("CouldNotSaveMP3TagPart2")});
    EXPECT_FALSE(TagsSaved());
    EXPECT_FALSE(QFile::exists(files.filePath(QStringLiteral("gone.mp3")))) << "nothing is made at the link's end";
    editor->cmdCancel_Click();
}

TEST_F(TagEditor, CddbMatchByTheFileIdOrByThePath)
{
    server.answer(QStringLiteral("cddb read rock 1f02e004"), HomogenicEntry());
    cddb::Id3TagObject tag;
    tag.ID = QStringLiteral("rock/1f02e004/3");
    EditMP3Tags* editor = open(mp3(QStringLiteral("03.mp3"), tag));
    Messages().answers = {dialogs::Answer::Yes};
    editor->cmdMatchFileWithCDDB_Click();
    EXPECT_EQ(ShownTexts(), (QStringList{UIText("FileAlreadyContainsID"), UIText("TagItemsHaveBeenSubstituted")}));
    EXPECT_EQ(Messages().shown.value(0).title, UIText("IDFound"));
    EXPECT_EQ(editor->txtTrackTitle->text(), QStringLiteral("Ωmega ✓"));
    EXPECT_EQ(editor->txtTrack->text(), QStringLiteral("3"));
    EXPECT_EQ(editor->txtFileID->text(), QStringLiteral("rock/1f02e004/3"));
    EXPECT_EQ(dialogsShown, 0) << "a disc found directly needs no track chooser";

    Messages().shown.clear();
    Messages().answers = {dialogs::Answer::No};
    editor->cmdMatchFileWithCDDB_Click();
    EXPECT_EQ(ShownTexts(), (QStringList{UIText("FileAlreadyContainsID"), UIText("TagInfoNotDifferent")}))
        << "No looks the file up by its path, which also goes by its file id";
    EXPECT_EQ(editor->txtTrackTitle->text(), QStringLiteral("Ωmega ✓"));

    Messages().shown.clear();
    editor->txtTrackTitle->setText(QStringLiteral("ωmega ✓"));
    editor->cmdMatchFileWithCDDB_Click();
    EXPECT_EQ(ShownTexts().value(1), UIText("TagItemsHaveBeenSubstituted")) << "letter case counts as a difference";
}

TEST_F(TagEditor, CddbMatchFromCandidatesAsksForTheTrack)
{
    server.answer(QStringLiteral("cddb query"), "211 close\r\nrock 1f02e004 The Björk Band / Homogenic\r\n.\r\n");
    server.answer(QStringLiteral("cddb read rock 1f02e004"), HomogenicEntry());
    runDialog = [](QDialog& dialog) {
        dialog.findChild<QListWidget*>(QStringLiteral("lstMatches"))->setCurrentRow(0);
        dialog.accept();
        return dialog.result();
    };
    // The folder holds as many files as the entry has tracks: an entry of another number of
    // tracks belongs to another disc.
    for (const char* other : {"1.mp3", "2.mp3", "3.mp3"})
        mp3(QString::fromLatin1(other));
    EditMP3Tags* editor = open(mp3(QStringLiteral("unknown.mp3")));
    AnswerWindow(QStringLiteral("frmTracks"), [](QWidget* w) {
        auto* tracks = static_cast<frmTracks*>(w);
        EXPECT_EQ(tracks->lstTracks->count(), 4);
        EXPECT_EQ(tracks->lstTracks->item(1)->text(), QStringLiteral("2 The Björk Band - Jóga"));
        tracks->lstTracks->setCurrentRow(1);
        tracks->cmdOK_Click();
    });
    editor->cmdMatchFileWithCDDB_Click();
    EXPECT_EQ(ShownTexts(), QStringList{UIText("TagItemsHaveBeenSubstituted")});
    EXPECT_EQ(editor->txtTrackTitle->text(), QStringLiteral("Jóga"));

    // The track chooser closed without a choice: nothing changes, nothing is said.
    Messages().shown.clear();
    editor->txtTrackTitle->setText(QStringLiteral("mine"));
    AnswerWindow(QStringLiteral("frmTracks"), [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    editor->cmdMatchFileWithCDDB_Click();
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_EQ(editor->txtTrackTitle->text(), QStringLiteral("mine"));

    // The choice dialog cancelled: the match ends quietly too.
    runDialog = nullptr;
    editor->cmdMatchFileWithCDDB_Click();
    EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(TagEditor, CddbMatchWithoutCandidatesOrServer)
{
    server.answer(QStringLiteral("cddb query"), "202 No match found\r\n");
    EditMP3Tags* editor = open(mp3(QStringLiteral("unknown.mp3")));
    editor->cmdMatchFileWithCDDB_Click();
    EXPECT_EQ(ShownTexts(), QStringList{UIText("NoMatchFoundForThisFile")});

    Messages().shown.clear();
    qputenv("SONGVAULT_CDDB_URL", QStringLiteral("http://127.0.0.1:%1/cddb").arg(ClosedPort()).toUtf8());
    editor->cmdMatchFileWithCDDB_Click();
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_TRUE(Messages().shown[0].text.startsWith(QString::number(cddb::HostNotFoundError) + QStringLiteral(" - ")));
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
}

TEST_F(TagEditor, CatalogueMatchFillsTheBoxesFromTheChosenTrack)
{
    addCatalogue();
    cddb::Id3TagObject tag = fullTag(QStringLiteral("A"));
    const QString path = mp3(QStringLiteral("song.mp3"), tag);
    EditMP3Tags* editor = open(path);
    auto choose = [](const QString& key) {
        return [key](QWidget* w) {
            auto* chooser = static_cast<frmMatchWithSongvault*>(w);
            EXPECT_TRUE(chooser->ShowTrackLevel());
            chooser->chkAlbums->setChecked(true);
            chooser->chkAlbums_Click();
            chooser->cmdSearch_Click();
            for (QTreeWidgetItem* item :
                 chooser->TreeViewCD->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
                item->setSelected(item->data(0, Qt::UserRole).toString() == key);
            chooser->cmdChoose_Click();
        };
    };
    AnswerWindow(QStringLiteral("frmMatchWithSongvault"), choose(QStringLiteral("CD40Discno2Trackno3")));
    editor->cmdMatchFileWithSongVault_Click();
    EXPECT_EQ(ShownTexts(), QStringList{UIText("TagItemsHaveBeenSubstituted")});
    EXPECT_EQ(editor->BoxTexts(), (QStringList{"Heroes", "David Bowie", "Blackout", "3", "2/2", "?", "?", " ", " ",
                                               " ", ""}));
    EXPECT_EQ(tagOf(path), tag) << "a match writes nothing";

    // Closed without a choice: the boxes keep their text.
    Messages().shown.clear();
    AnswerWindow(QStringLiteral("frmMatchWithSongvault"), [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    editor->cmdMatchFileWithSongVault_Click();
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_EQ(editor->txtTrackTitle->text(), QStringLiteral("Blackout"));
}
