#pragma once

#include "platform/cddb/discfields.h"
#include "platform/cddb/discinfo.h"
#include "platform/cddb/userinfo.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace cddb {

// The candidate chooser: one line per candidate disc.
class ChooseMatchDialog : public QDialog {
    Q_OBJECT
public:
    ChooseMatchDialog(const MatchList& matches, int language, QWidget* parent = nullptr);
    // The chosen candidate, from 1; 0 when none is selected.
    int ChosenNumber() const;

private:
    QListWidget* lstMatches_;
};

// The disc editor: the disc's data and its track titles (with their artists on a compilation).
class DiscEditDialog : public QDialog {
    Q_OBJECT
public:
    DiscEditDialog(const DiscInfo& disc, int language, bool offerSubmit, QWidget* parent = nullptr);
    DiscFields Fields() const;
    bool SubmitWanted() const;
    void accept() override;

private:
    void showArtistColumn(bool compilation);

    int language_;
    bool offerSubmit_;
    QLineEdit* txtArtist_;
    QLineEdit* txtTitle_;
    QLineEdit* txtYear_;
    QComboBox* cboGenre_;
    QLineEdit* txtNumberInSet_;
    QLineEdit* txtTotalInSet_;
    QCheckBox* chkCompilation_;
    QTableWidget* tblTracks_;
    QCheckBox* chkSubmit_;
};

// The registration: the user's e-mail address.
class RegistrationDialog : public QDialog {
    Q_OBJECT
public:
    RegistrationDialog(const UserInfo& user, int language, QWidget* parent = nullptr);
    QString EmailAddress() const;
    void accept() override;

private:
    int language_;
    QLineEdit* txtEmail_;
};

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(int language, const QString& version, const QString& server, QWidget* parent = nullptr);
};

} // namespace cddb
