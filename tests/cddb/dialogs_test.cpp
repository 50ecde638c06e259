// The component's own dialogs: registration, disc editor, about, in both languages.
#include "platform/cddb/genres.h"
#include "tests/cddb/cddbtestcase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace cddb;

// Each test hands a dialog to runDialog, counts it in dialogsShown and reads Messages().shown. The
// tests then check what the control returns and what it stored. Tests that keep the fixture's own
// runDialog expect that run to count as a cancel.
class Dialogs : public CddbTestCase {
protected:
    // Only a false UseDefaultLanguage makes the component read LanguageCode. The options are read,
    // changed and written back whole, so every other setting stays as the fixture left it.
    void useLanguage(const char* code)
    {
        LookupOptions options = control->GetOptions();
        options.UseDefaultLanguage = false;
        options.LanguageCode = QString::fromLatin1(code);
        control->SetOptions(options);
    }
    // The disc comes from a four-number TOC string with an artist and a title. Tracks are numbered
    // from 1 here, so the loop names tracks 1 to 3 "Song 1" to "Song 3".
    DiscInfoPtr album()
    {
        DiscInfoPtr disc = control->NewDiscForToc(QStringLiteral("150 375 675 1050"), QStringLiteral("Queen"), QStringLiteral("Hits"));
        for (int i = 1; i <= 3; ++i)
            disc->Tracks().Item(i).SetTitle(QStringLiteral("Song %1").arg(i));
        return disc;
    }
    template <typename W>
    static W* child(QDialog& dialog, const char* name)
    {
        // A missing widget only records a non-fatal failure that names it, and a null is returned.
        // Callers dereference the result at once, so that message is the one to read first.
        W* w = dialog.findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
};

TEST_F(Dialogs, RegistrationIsAskedOnlyWhenPromptedAndKeepsAValidAddress)
{
    // With no address stored, prompt level 0 returns 0 and opens nothing, while level 1 opens the
    // dialog.
    user.EmailAddress.clear();
    EXPECT_EQ(control->CheckUserRegistration(0), 0);
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_EQ(control->CheckUserRegistration(1), 0) << "cancelled";
    EXPECT_EQ(dialogsShown, 1);

    runDialog = [](QDialog& dialog) {
        auto* email = child<QLineEdit>(dialog, "txtEmail");
        email->setText(QStringLiteral("not an address"));
        dialog.accept(); // refused with a message, the dialog stays open
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        email->setText(QStringLiteral(" piet@example.org "));
        dialog.accept();
        return dialog.result();
    };
    EXPECT_EQ(control->CheckUserRegistration(1), 1);
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(user.EmailAddress, QStringLiteral("piet@example.org")) << "kept in the installed store";
    EXPECT_EQ(control->GetUserInfo().EmailAddress, QStringLiteral("piet@example.org"));
    // A freshly constructed control reads the stored user, so level 0 already answers 1.
    EXPECT_EQ(CDDBControl().CheckUserRegistration(0), 1) << "a new component knows the user";
}

TEST_F(Dialogs, EditorReportsChangesAndSubmitWish)
{
    const DiscInfoPtr disc = album();
    EXPECT_EQ(control->EditDiscDialog(disc, 0), 0) << "cancelled";

    runDialog = [](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    };
    // Accepting an untouched dialog returns 0 and leaves Edited false, even when submitting is
    // offered.
    EXPECT_EQ(control->EditDiscDialog(disc, EditOfferSubmit), 0) << "nothing changed";
    EXPECT_FALSE(disc->Edited());

    runDialog = [](QDialog& dialog) {
        EXPECT_TRUE(child<QTableWidget>(dialog, "tblTracks")->isColumnHidden(1)) << "an album has no artist column";
        EXPECT_FALSE(child<QCheckBox>(dialog, "chkSubmit")->isVisibleTo(&dialog));
        child<QCheckBox>(dialog, "chkCompilation")->setChecked(true);
        EXPECT_FALSE(child<QTableWidget>(dialog, "tblTracks")->isColumnHidden(1));
        child<QTableWidget>(dialog, "tblTracks")->item(1, 1)->setText(QStringLiteral("David Bowie"));
        child<QLineEdit>(dialog, "txtYear")->setText(QStringLiteral("81"));
        dialog.accept(); // "81" is no year
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        child<QLineEdit>(dialog, "txtYear")->setText(QStringLiteral("1981"));
        child<QLineEdit>(dialog, "txtNumberInSet")->setText(QStringLiteral("3"));
        dialog.accept(); // disc 3 of 1
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        child<QLineEdit>(dialog, "txtTotalInSet")->setText(QStringLiteral("3"));
        dialog.accept();
        return dialog.result();
    };
    EXPECT_EQ(control->EditDiscDialog(disc, 0), EditDataChanged);
    EXPECT_EQ(Messages().shown.size(), 2);
    EXPECT_TRUE(disc->Edited());
    // Track 1 got no typed artist and is expected to take the disc artist. The disc year is
    // expected to reach every track, track 3 included.
    EXPECT_EQ(disc->CompilationFlag(), 1);
    EXPECT_EQ(disc->Tracks().Item(2).Artist(), QStringLiteral("David Bowie"));
    EXPECT_EQ(disc->Tracks().Item(1).Artist(), QStringLiteral("Queen"));
    EXPECT_EQ(disc->Year(), QStringLiteral("1981"));
    EXPECT_EQ(disc->Tracks().Item(3).Year(), QStringLiteral("1981"));
    EXPECT_EQ(disc->NumberInSet(), QStringLiteral("3"));
    EXPECT_EQ(disc->TotalInSet(), QStringLiteral("3"));

    runDialog = [](QDialog& dialog) {
        child<QLineEdit>(dialog, "txtTitle")->setText(QStringLiteral("Greatest Hits"));
        child<QCheckBox>(dialog, "chkSubmit")->setChecked(true);
        dialog.accept();
        return dialog.result();
    };
    // The result is a bit set. Offering submit shows chkSubmit, and ticking it adds
    // EditSubmitWanted to EditDataChanged.
    EXPECT_EQ(control->EditDiscDialog(disc, EditOfferSubmit), EditDataChanged | EditSubmitWanted);
    EXPECT_EQ(disc->Title(), QStringLiteral("Greatest Hits"));
}

TEST_F(Dialogs, EditorShowsTheEntrysLongerYearWholeAndLimitsOnlyTyping)
{
    const DiscInfoPtr disc = album();
    // The entry's "2003-05" is seven characters and "100" is three. The editor must show both
    // whole even though typing is held to a shorter limit.
    disc->SetYear(QStringLiteral("2003-05"));
    disc->SetNumberInSet(QStringLiteral("100"));
    QStringList shown;
    runDialog = [&shown](QDialog& dialog) {
        auto* year = child<QLineEdit>(dialog, "txtYear");
        shown << year->text() << child<QLineEdit>(dialog, "txtNumberInSet")->text();
        // Typing never makes a text longer than the limit or than the text the entry gave.
        year->setFocus();
        // end(false) moves the cursor to the end without selecting, so the keys append instead of
        // replacing the text.
        year->end(false);
        QTest::keyClicks(year, QStringLiteral("9"));
        shown << year->text();
        year->clear();
        // Of "198123", only "1981" may stay, because typing into the empty year box stops at four
        // characters.
        QTest::keyClicks(year, QStringLiteral("198123"));
        shown << year->text();
        return int(QDialog::Rejected);
    };
    control->EditDiscDialog(disc, 0);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("2003-05"), QStringLiteral("100"), QStringLiteral("2003-05"),
                                  QStringLiteral("1981")}));
}

TEST_F(Dialogs, TextsFollowTheLanguageOption)
{
    QStringList captions, genres;
    runDialog = [&](QDialog& dialog) {
        captions << dialog.windowTitle();
        // findChild is used instead of child, so the about and registration dialogs, which have no
        // genre box, record no failure. That leaves one genre text per editor opening.
        if (auto* genre = dialog.findChild<QComboBox*>(QStringLiteral("cboGenre")))
            genres << genre->itemText(1);
        return int(QDialog::Rejected);
    };
    const DiscInfoPtr disc = album();
    useLanguage("19");
    control->EditDiscDialog(disc, 0);
    control->ShowAboutDialog();
    UserInfo info = control->GetUserInfo();
    control->RegistrationDialog(info, 4096);
    useLanguage("1");
    control->EditDiscDialog(disc, 0);
    control->ShowAboutDialog();
    control->RegistrationDialog(info, 4096);
    LookupOptions options = control->GetOptions();
    options.UseDefaultLanguage = true; // as the tag windows set it up: the language code is not read
    options.LanguageCode = QStringLiteral("19");
    // With UseDefaultLanguage true, the seventh caption and the third genre are expected to match
    // what code "1" gave, although the code says "19".
    control->SetOptions(options);
    control->EditDiscDialog(disc, 0);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("CDDB-gegevens bewerken"), QStringLiteral("Over de CDDB-component"),
                                     QStringLiteral("CDDB-registratie"), QStringLiteral("Edit CDDB data"),
                                     QStringLiteral("About the CDDB component"), QStringLiteral("CDDB registration"),
                                     QStringLiteral("Edit CDDB data")}));
    EXPECT_EQ(genres, (QStringList{QStringLiteral("Klassiek"), QStringLiteral("Classical"), QStringLiteral("Classical")}));
    EXPECT_EQ(control->GetGenreList(0).GenreName(QStringLiteral("misc")), QStringLiteral("Other"));
}
