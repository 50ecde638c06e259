/*
 * Tests the deletion and editor-opening helpers outside the window. DeleteTitleRows and
 * DeleteCollectionRows remove a title or collection together with the rows placed under it, as one
 * unit that is undone when a later step fails. ReportCatalogueFailure turns a db::DbError into two
 * message boxes. The editor helpers find, open and reuse editor windows by window name and id.
 */
#include "catalogue/editoropening.h"
#include "catalogue/titledeletion.h"
#include "platform/catalogue/loadedtitle.h"
#include "platform/db/connection.h"
#include "platform/forms/windowregistry.h"
#include "shell/errormessages.h"
#include "shell/uitext.h"
#include "tests/catalogue/catalogue_fixture.h"
#include "tests/support/message_recorder.h"

#include <QWidget>

namespace {
// Wraps LoadedTitle::Listed for a kind, id and name, leaving its fourth argument empty.
LoadedTitle listed(LoadedTitle::Of of, qint64 id, const QString& name)
{
    return LoadedTitle::Listed(of, id, name, {});
}
} // namespace

// Deleting compilation 2 removes its CompactDiscs placements and its CDTitels row, keeps the
// Tracks and leaves no transaction open. Deleting the Mix collection also removes its MP3Files.
TEST_F(CatalogueWindowTest, DeleteTitleRowsRemovesPlacementsThenTitle)
{
    DeleteTitleRows(conn(), listed(LoadedTitle::Of::Compilation, fixture::DecadeTitle, "Best Of Decade"));
    EXPECT_EQ(conn().Scalar("select count(*) from CompactDiscs where cdtitels_id = 2").toInt(), 0);
    EXPECT_EQ(conn().Scalar("select count(*) from CDTitels where id = 2").toInt(), 0);
    EXPECT_EQ(count("Tracks"), 5); // the purge's business
    EXPECT_EQ(conn().TransactionLevel(), 0);

    DeleteCollectionRows(conn(), listed(LoadedTitle::Of::Collection, fixture::MixCollection, "Mix"));
    EXPECT_EQ(count("MP3Files"), 0);
    EXPECT_EQ(count("MP3Collections"), 0);
}

// Triggers make the final delete in each helper abort. The placements removed first must then come
// back: compilation 2 keeps its two CompactDiscs rows and Mix its two MP3Files, with no
// transaction left open.
TEST_F(CatalogueWindowTest, FailingSecondDeleteRollsBackTheFirst)
{
    conn().Execute("create trigger no_title_delete before delete on CDTitels "
                   "begin select raise(abort, 'title locked'); end");
    conn().Execute("create trigger no_collection_delete before delete on MP3Collections "
                   "begin select raise(abort, 'collection locked'); end");
    EXPECT_THROW(DeleteTitleRows(conn(), listed(LoadedTitle::Of::Compilation, fixture::DecadeTitle, "Best Of Decade")), db::DbError);
    EXPECT_EQ(conn().Scalar("select count(*) from CompactDiscs where cdtitels_id = 2").toInt(), 2);
    EXPECT_EQ(conn().TransactionLevel(), 0);
    EXPECT_THROW(DeleteCollectionRows(conn(), listed(LoadedTitle::Of::Collection, fixture::MixCollection, "Mix")), db::DbError);
    EXPECT_EQ(count("MP3Files"), 2);

    // ReportCatalogueFailure shows a critical System error box ending in the trigger's text, then
    // that text after ADO-error with no icon or title.
    try {
        DeleteTitleRows(conn(), listed(LoadedTitle::Of::Compilation, fixture::HitsTitle, "Hits 1990"));
    } catch (const db::DbError& e) {
        ReportCatalogueFailure(e, conn());
    }
    ASSERT_EQ(Messages().shown.size(), 2);
    EXPECT_TRUE(Messages().shown[0].text.endsWith(" - title locked")) << Messages().shown[0].text.toStdString();
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
    EXPECT_EQ(Messages().shown[0].title, "System error");
    EXPECT_TRUE(Messages().shown[1].text.startsWith("ADO-error: "));
    EXPECT_TRUE(Messages().shown[1].text.endsWith(" - title locked"));
    EXPECT_EQ(Messages().shown[1].icon, dialogs::Icon::None);
    EXPECT_TRUE(Messages().shown[1].title.isEmpty());
}

// ShowEditorOf opens an editor in update mode, or returns the one already open for that kind and
// id. OpenNewEditor makes a new insert-mode window on each call. After an unload, ShowEditorOf
// opens a fresh editor.
TEST_F(CatalogueWindowTest, OpenEditorIsFoundByWindowNameAndId)
{
    QWidget* album = ShowEditorOf(AlbumEditor, fixture::ArrivalTitle);
    EXPECT_EQ(forms::WindowName(album), "frmCDRootE");
    EXPECT_EQ(forms::GetMember(album, "Mode").toString(), "U");
    EXPECT_EQ(forms::GetMember(album, "CdId").toInt(), fixture::ArrivalTitle);

    EXPECT_EQ(FindOpenEditor(AlbumEditor, fixture::ArrivalTitle), album);
    EXPECT_EQ(FindOpenEditor(CompilationEditor, fixture::ArrivalTitle), nullptr); // another kind
    EXPECT_EQ(FindOpenEditor(AlbumEditor, fixture::ZebraTitle), nullptr);
    EXPECT_EQ(ShowEditorOf(AlbumEditor, fixture::ArrivalTitle), album); // no second window
    EXPECT_EQ(forms::FindWindows("frmCDRootE").size(), 1);

    QWidget* first = OpenNewEditor(CollectionEditor);
    QWidget* second = OpenNewEditor(CollectionEditor);
    EXPECT_NE(first, second);
    EXPECT_EQ(forms::GetMember(second, "Mode").toString(), "I");

    forms::UnloadWindow(album);
    QWidget* again = ShowEditorOf(AlbumEditor, fixture::ArrivalTitle);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(forms::FindWindows("frmCDRootE").size(), 1);
}

// RefuseWhileEditorOpen returns false without a message when no editor of that kind and id is
// open. When one is open, it returns true and shows a Delete box with the given text.
TEST_F(CatalogueWindowTest, DeleteIsRefusedWhileTheEditorIsOpen)
{
    EXPECT_FALSE(RefuseWhileEditorOpen(CompilationEditor, fixture::HitsTitle, "MsgCloseEditorFirst"));
    EXPECT_TRUE(Messages().shown.isEmpty());
    ShowEditorOf(CompilationEditor, fixture::HitsTitle);
    EXPECT_TRUE(RefuseWhileEditorOpen(CompilationEditor, fixture::HitsTitle, "MsgCloseEditorFirst"));
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].title, "Delete");
    EXPECT_EQ(Messages().shown[0].text, UIText("MsgCloseEditorFirst"));
}
