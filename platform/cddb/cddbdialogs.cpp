/*
 * Builds the Qt dialogs that CDDBControl runs: the candidate chooser, the disc editor, the e-mail
 * registration and the about box. Every visible text comes from Text in the language the caller
 * passes, and the working widgets get object names through named. Callers read a dialog's results
 * through ChosenNumber, Fields, SubmitWanted or EmailAddress once it has been accepted.
 * DiscEditDialog and RegistrationDialog override accept, so a failed check shows a message and
 * keeps the dialog open.
 */
#include "platform/cddb/cddbdialogs.h"

#include "platform/cddb/cddbtexts.h"
#include "platform/cddb/genres.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/typedlengthlimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cddb {

namespace {

QDialogButtonBox* okCancel(QDialog* dialog, int language)
{
    // Both buttons get texts in the dialog's language.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Ok)->setText(Text("OK", language));
    buttons->button(QDialogButtonBox::Cancel)->setText(Text("Cancel", language));
    // Connecting to the virtual QDialog::accept calls the dialog's own override, so the checks of
    // DiscEditDialog and RegistrationDialog run when OK is pressed.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QLabel* label(const QString& text, QWidget* parent)
{
    // The text is passed through DisplayText and wrapped, for the longer intro paragraphs.
    auto* l = new QLabel(dialogs::DisplayText(text), parent);
    l->setWordWrap(true);
    return l;
}

// Returns the widget itself, so a widget can be named inside a member initialiser.
template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

ChooseMatchDialog::ChooseMatchDialog(const MatchList& matches, int language, QWidget* parent)
    : QDialog(parent), lstMatches_(named(new QListWidget(this), "lstMatches"))
{
    setWindowTitle(Text("ChooseMatchCaption", language));
    // MatchList is 1-based, so row i - 1 of the list shows match i, matching ChosenNumber.
    for (int i = 1; i <= matches.Count(); ++i) {
        const DiscInfoPtr disc = matches.Item(i);
        QString line = disc->Artist() + QStringLiteral(" / ") + disc->Title();
        // Discs of one set differ only in their number.
        if (disc->NumberInSet() != QLatin1String("1") || disc->TotalInSet() != QLatin1String("1"))
            line += QStringLiteral(" [%1 %2%3]")
                        .arg(Text("EditDisc", language).remove(u':'), disc->NumberInSet(),
                             disc->TotalInSet().isEmpty() ? QString() : u' ' + Text("EditOf", language) + u' ' + disc->TotalInSet());
        // The genre shown is the name of IdText1, the category the candidate was found in.
        lstMatches_->addItem(line + QStringLiteral("   (%1)").arg(GenreName(disc->IdText1(), language)));
    }
    // Preselecting the first row means OK without a click chooses match 1.
    if (lstMatches_->count() > 0)
        lstMatches_->setCurrentRow(0);
    connect(lstMatches_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label(Text("ChooseMatchIntro", language), this));
    layout->addWidget(lstMatches_);
    layout->addWidget(okCancel(this, language));
    resize(480, 300);
}

int ChooseMatchDialog::ChosenNumber() const
{
    return lstMatches_->currentRow() + 1;
}

DiscEditDialog::DiscEditDialog(const DiscInfo& disc, int language, bool offerSubmit, QWidget* parent)
    : QDialog(parent),
      language_(language),
      offerSubmit_(offerSubmit),
      txtArtist_(named(new QLineEdit(disc.Artist(), this), "txtArtist")),
      txtTitle_(named(new QLineEdit(disc.Title(), this), "txtTitle")),
      txtYear_(named(new QLineEdit(disc.Year(), this), "txtYear")),
      cboGenre_(named(new QComboBox(this), "cboGenre")),
      txtNumberInSet_(named(new QLineEdit(disc.NumberInSet(), this), "txtNumberInSet")),
      txtTotalInSet_(named(new QLineEdit(disc.TotalInSet(), this), "txtTotalInSet")),
      chkCompilation_(named(new QCheckBox(Text("EditCompilation", language), this), "chkCompilation")),
      tblTracks_(named(new QTableWidget(disc.Tracks().Count(), 3, this), "tblTracks")),
      chkSubmit_(named(new QCheckBox(Text("EditSubmit", language), this), "chkSubmit"))
{
    setWindowTitle(Text("EditDiscCaption", language));
    // Editable, so a genre outside the categories can be typed; setCurrentText shows the disc's
    // genre name even if it is not one of the listed items.
    cboGenre_->setEditable(true);
    for (const QString& category : Categories())
        cboGenre_->addItem(GenreName(category, language));
    cboGenre_->setCurrentText(GenreName(disc.GenreId(), language));
    // Typing is limited; a longer year or number of the entry itself ("2003-05") is shown whole.
    txtYear_->setValidator(new forms::TypedLengthLimit(txtYear_, 4));
    for (QLineEdit* number : {txtNumberInSet_, txtTotalInSet_}) {
        number->setValidator(new forms::TypedLengthLimit(number, 2));
        // About four digits wide plus 12 pixels, as the two-character limit needs no more.
        number->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    }
    // Only a flag of exactly 1 counts as a compilation.
    chkCompilation_->setChecked(disc.CompilationFlag() == 1);

    tblTracks_->setHorizontalHeaderLabels({Text("EditColumnNr", language), Text("EditColumnArtist", language),
                                           Text("EditColumnTitle", language)});
    tblTracks_->verticalHeader()->hide();
    tblTracks_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tblTracks_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    tblTracks_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    for (int i = 1; i <= disc.Tracks().Count(); ++i) {
        auto* nr = new QTableWidgetItem(QString::number(i));
        // Only enabled, not editable or selectable, so the track number column cannot be changed.
        nr->setFlags(Qt::ItemIsEnabled);
        tblTracks_->setItem(i - 1, 0, nr);
        tblTracks_->setItem(i - 1, 1, new QTableWidgetItem(disc.Tracks().Item(i).Artist()));
        tblTracks_->setItem(i - 1, 2, new QTableWidgetItem(disc.Tracks().Item(i).Title()));
    }
    // Set before connecting, so the artist column starts in the state of the disc's flag.
    showArtistColumn(chkCompilation_->isChecked());
    connect(chkCompilation_, &QCheckBox::toggled, this, &DiscEditDialog::showArtistColumn);

    // A disc the server does not hold yet is edited to be sent.
    chkSubmit_->setVisible(offerSubmit);
    chkSubmit_->setChecked(offerSubmit && disc.IdText2().isEmpty());

    auto* form = new QFormLayout;
    form->addRow(Text("EditArtist", language), txtArtist_);
    form->addRow(Text("EditTitle", language), txtTitle_);
    form->addRow(Text("EditYear", language), txtYear_);
    form->addRow(Text("EditGenre", language), cboGenre_);
    auto* set = new QHBoxLayout;
    set->addWidget(txtNumberInSet_);
    set->addWidget(new QLabel(Text("EditOf", language), this));
    set->addWidget(txtTotalInSet_);
    set->addStretch();
    form->addRow(Text("EditDisc", language), set);
    form->addRow(QString(), chkCompilation_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(Text("EditTracks", language), this));
    layout->addWidget(tblTracks_, 1);
    layout->addWidget(chkSubmit_);
    layout->addWidget(okCancel(this, language));
    resize(600, 520);
}

void DiscEditDialog::showArtistColumn(bool compilation)
{
    // Hiding the column keeps its cells: Fields still reads the track artists of a disc that is
    // not a compilation.
    tblTracks_->setColumnHidden(1, !compilation);
}

DiscFields DiscEditDialog::Fields() const
{
    DiscFields f;
    f.artist = txtArtist_->text();
    f.title = txtTitle_->text();
    f.year = txtYear_->text();
    // The displayed genre name is returned, not a category id.
    f.genre = cboGenre_->currentText();
    f.numberInSet = txtNumberInSet_->text();
    f.totalInSet = txtTotalInSet_->text();
    f.compilation = chkCompilation_->isChecked();
    // Rows in order give tracks 1, 2, 3, ...; every row has items in columns 1 and 2 because the
    // constructor filled them.
    for (int row = 0; row < tblTracks_->rowCount(); ++row) {
        f.trackArtists << tblTracks_->item(row, 1)->text();
        f.trackTitles << tblTracks_->item(row, 2)->text();
    }
    return f;
}

bool DiscEditDialog::SubmitWanted() const
{
    // False whenever sending was not offered, whatever the hidden box holds.
    return offerSubmit_ && chkSubmit_->isChecked();
}

void DiscEditDialog::accept()
{
    // Any non-empty text from CheckFields is shown and keeps the dialog open with the user's
    // input.
    const QString problem = CheckFields(Fields(), language_);
    if (!problem.isEmpty()) {
        dialogs::MsgBox(problem, dialogs::Icon::Exclamation);
        return;
    }
    QDialog::accept();
}

RegistrationDialog::RegistrationDialog(const UserInfo& user, int language, QWidget* parent)
    : QDialog(parent), language_(language), txtEmail_(named(new QLineEdit(user.EmailAddress, this), "txtEmail"))
{
    setWindowTitle(Text("RegisterCaption", language));
    auto* form = new QFormLayout;
    form->addRow(Text("RegisterEmail", language), txtEmail_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label(Text("RegisterIntro", language), this));
    layout->addLayout(form);
    layout->addWidget(okCancel(this, language));
    resize(440, 180);
}

QString RegistrationDialog::EmailAddress() const
{
    // Trimmed, so the check in accept and the stored address agree.
    return txtEmail_->text().trimmed();
}

void RegistrationDialog::accept()
{
    // An address that fails IsEmailAddress keeps the dialog open, so an accepted dialog always has
    // a valid address.
    if (!IsEmailAddress(EmailAddress())) {
        dialogs::MsgBox(Text("RegisterBadEmail", language_), dialogs::Icon::Exclamation);
        return;
    }
    QDialog::accept();
}

AboutDialog::AboutDialog(int language, const QString& version, const QString& server, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(Text("AboutCaption", language));
    auto* layout = new QVBoxLayout(this);
    auto* name = named(new QLabel(Text("AboutName", language), this), "lblName");
    QFont bold = name->font();
    bold.setBold(true);
    // The program name is bold and 1.2 times the label's point size.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    name->setFont(bold);
    layout->addWidget(name);
    layout->addWidget(named(new QLabel(Text("AboutVersion", language) + u' ' + version, this), "lblVersion"));
    layout->addWidget(named(new QLabel(Text("AboutServer", language) + u' ' + server, this), "lblServer"));
    layout->addWidget(label(Text("AboutProtocol", language), this));
    layout->addWidget(label(Text("AboutParts", language), this));
    // Only an OK button, since the about box has nothing to cancel.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Text("OK", language));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(420, 200);
}

} // namespace cddb
