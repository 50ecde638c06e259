/*
 * Carries out the CDDB lookups, entry reads, edits and submissions of CDDBControl, and the MP3 tag
 * work of FileTagHelper, over one HttpClient. Each server command goes out as a GET URL built by
 * commandUrl, and readDisc turns a read answer into a DiscInfo. lookupToc leaves the outcome of
 * the last lookup in result_, which LookupByFileId, FileTagHelper::LookupByFile (through
 * friendship) and EndSession also clear. An entry whose track count differs from the table that
 * was looked up is treated as another disc and not used. The user agent is rebuilt from clientId_
 * and clientTag_ whenever the options or the client info change.
 */
#include "platform/cddb/cddbcontrol.h"

#include "platform/cddb/buildsettings.h"
#include "platform/cddb/cddbdialogs.h"
#include "platform/cddb/cddberror.h"
#include "platform/cddb/cddbtexts.h"
#include "platform/cddb/dialogrunner.h"
#include "platform/cddb/discmapping.h"
#include "platform/cddb/folderdisc.h"
#include "platform/cddb/genres.h"
#include "platform/cddb/httpclient.h"
#include "platform/cddb/toc.h"

#include <QRegularExpression>
#include <QUrl>

namespace cddb {

namespace {

// Percent-encodes one word, so spaces, '+' and '&' inside a name cannot split the query;
// commandUrl joins the encoded words with '+'.
QByteArray word(const QString& text)
{
    return QUrl::toPercentEncoding(text);
}

// Matches titles such as "Track 5", "track12" or "NUMMER 3" after trimming; "Track 5b" or "Intro"
// do not match.
bool isPlaceholder(const QString& title)
{
    static const QRegularExpression form(QStringLiteral("^(track|nummer)\\s*\\d+$"), QRegularExpression::CaseInsensitiveOption);
    return form.match(title.trimmed()).hasMatch();
}

// Declared never to return, so callers need no code after a refusal.
[[noreturn]] void refuse(const QString& why)
{
    Raise(SubmissionRefusedError, why);
}

// Disc ids collide: an entry with another number of tracks than the disc looked up is another
// disc, whichever way it was found.
bool holdsTracksOf(const DiscInfo& disc, const Toc& toc)
{
    return disc.TrackCount() == toc.offsets.size();
}

} // namespace

CDDBControl::CDDBControl()
    : http_(std::make_unique<HttpClient>()),
      tagHelper_(*this),
      user_(LoadUserInfo()),
      clientId_(BuildClientId()),
      clientTag_(BuildClientTag())
{
    // Runs after clientId_ and clientTag_ are initialised, so the user agent set here already
    // holds the build's identification.
    SetOptions(options_);
}

CDDBControl::~CDDBControl() = default;

void CDDBControl::SetClientInfo(const QString& clientId, const QString& clientTag, const QString&, const QString&)
{
    // Both values are checked after trimming, so an id of blanks is refused; the user agent is
    // updated at once for the next request.
    if (clientId.trimmed().isEmpty() || clientTag.trimmed().isEmpty())
        Raise(InvalidArgumentError, QStringLiteral("The client id and the client tag cannot be empty."));
    clientId_ = clientId.trimmed();
    clientTag_ = clientTag.trimmed();
    http_->SetUserAgent(clientId_ + u'/' + clientTag_);
}

void CDDBControl::SetParentWindow(QWidget* owner, int)
{
    // owner_ is a QPointer, so it becomes null by itself if the window is destroyed before a
    // dialog is shown.
    owner_ = owner;
}

LookupOptions CDDBControl::GetOptions() const
{
    return options_;
}

void CDDBControl::SetOptions(const LookupOptions& options)
{
    options_ = options;
    http_->SetProxy(options.ProxyServer, options.ProxyServerPort, options.ProxyUserName, options.ProxyPassword);
    // A zero or negative time-out falls back to the default of a freshly built LookupOptions.
    http_->SetTimeout(options.ServerTimeoutMs > 0 ? options.ServerTimeoutMs : LookupOptions().ServerTimeoutMs);
    http_->SetUserAgent(clientId_ + u'/' + clientTag_);
}

int CDDBControl::Language() const
{
    // Dutch only when the default language is switched off and the trimmed code is exactly "19";
    // any other code gives English.
    return !options_.UseDefaultLanguage && options_.LanguageCode.trimmed() == QLatin1String("19") ? LanguageDutch
                                                                                                : LanguageEnglish;
}

int CDDBControl::CheckUserRegistration(int prompt)
{
    // Reloaded on each call, so an address saved since the last call counts.
    user_ = LoadUserInfo();
    if (!IsEmailAddress(user_.EmailAddress) && prompt == 1) {
        UserInfo user = user_;
        // The dialog works on a copy; on acceptance RegistrationDialog stores the address in user_
        // itself, so the test below sees it. A prompt other than 1 never shows the dialog.
        RegistrationDialog(user, 0);
    }
    return IsEmailAddress(user_.EmailAddress) ? 1 : 0;
}

UserInfo CDDBControl::GetUserInfo() const
{
    return user_;
}

int CDDBControl::RegistrationDialog(UserInfo& user, int)
{
    cddb::RegistrationDialog dialog(user, Language(), owner_);
    // On cancel neither `user` nor user_ changes and nothing is saved.
    if (RunDialog(dialog) != QDialog::Accepted)
        return 0;
    user.EmailAddress = dialog.EmailAddress();
    user_ = user;
    SaveUserInfo(user_);
    return 1;
}

void CDDBControl::ShowAboutDialog()
{
    // The client tag is shown as the version.
    AboutDialog dialog(Language(), clientTag_, ServerUrl(), owner_);
    RunDialog(dialog);
}

QString CDDBControl::clientName() const
{
    return clientId_ + u' ' + clientTag_;
}

QUrl CDDBControl::commandUrl(const QString& command) const
{
    QByteArray cmd;
    // Example: "cddb read rock 1234abcd" becomes "cddb+read+rock+1234abcd"; empty parts are
    // skipped, so double spaces add no empty words.
    for (const QString& w : command.split(u' ', Qt::SkipEmptyParts))
        cmd += (cmd.isEmpty() ? "" : "+") + word(w);
    const QByteArray hello = word(GreetingUser(user_)) + '+' + word(GreetingHost(user_)) + '+' + word(clientId_) + '+'
                             + word(clientTag_);
    // fromEncoded keeps the already percent-encoded query as it is instead of encoding it a second
    // time.
    return QUrl::fromEncoded(ServerUrl().toUtf8() + "/~cddb/cddb.cgi?cmd=" + cmd + "&hello=" + hello + "&proto=6");
}

QString CDDBControl::GetDiscToc(int deviceId)
{
    const std::optional<Toc> toc = cdaudio::ReadToc(deviceId);
    // No table read, or one that fails IsValidToc, gives the empty string.
    return toc && IsValidToc(*toc) ? TocText(*toc) : QString();
}

DiscInfoPtr CDDBControl::readDisc(const QString& category, const QString& discId)
{
    const std::optional<QStringList> lines =
        ParseReadAnswer(http_->Get(commandUrl(QStringLiteral("cddb read %1 %2").arg(category, discId))));
    if (!lines)
        return nullptr;
    // The category the entry was read from is handed on with the parsed entry.
    return DiscFromEntry(ParseEntry(*lines), category);
}

int CDDBControl::lookupToc(const Toc& toc)
{
    // Cleared first, so a failed lookup leaves neither a disc nor candidates of an earlier one.
    result_ = {};
    // The query lists the disc id, the track count, every track offset and the disc's length in
    // seconds: for two tracks, "cddb query <id> 2 <offset1> <offset2> <seconds>".
    QString command = QStringLiteral("cddb query %1 %2").arg(DiscId(toc)).arg(toc.offsets.size());
    for (int offset : toc.offsets)
        command += u' ' + QString::number(offset);
    command += u' ' + QString::number(DiscSeconds(toc));
    const QueryAnswer answer = ParseQueryAnswer(http_->Get(commandUrl(command)));
    if (answer.code == ExactMatch) {
        const Candidate& exact = answer.candidates.first();
        DiscInfoPtr disc = readDisc(exact.category, exact.discId);
        // A read that fails, or an entry of another track count, yields LookupNone with result_
        // still empty.
        if (!disc || !holdsTracksOf(*disc, toc))
            return LookupNone;
        // The disc keeps the table that was looked up, so a later correction is sent under its
        // disc id.
        disc->SetDiscToc(toc);
        result_.disc = disc;
        return LookupExact;
    }
    if (answer.code == NoMatch)
        return LookupNone;
    // Candidates are built from the query answer alone; FetchFullDisc reads a chosen one's whole
    // entry later. Each gets the looked-up table for the same reason as the exact match.
    auto matches = std::make_shared<MatchList>();
    for (const Candidate& candidate : answer.candidates) {
        DiscInfoPtr disc = DiscFromCandidate(candidate);
        disc->SetDiscToc(toc);
        matches->Append(disc);
    }
    result_.matches = matches;
    return LookupSeveral;
}

int CDDBControl::LookupByToc(const QString& toc, int)
{
    const Toc parsed = ParseToc(toc);
    return lookupToc(parsed);
}

GenreList CDDBControl::GetGenreList(int) const
{
    return GenreList(Language());
}

DiscInfoPtr CDDBControl::ChooseMatch(const MatchListPtr& matches)
{
    // A null or empty list gives none without showing the dialog.
    if (!matches || matches->Count() == 0)
        return nullptr;
    ChooseMatchDialog dialog(*matches, Language(), owner_);
    // ChosenNumber is 1-based; 0 means no row was selected.
    if (RunDialog(dialog) != QDialog::Accepted || dialog.ChosenNumber() < 1)
        return nullptr;
    return matches->Item(dialog.ChosenNumber());
}

DiscInfoPtr CDDBControl::FetchFullDisc(const DiscInfoPtr& disc, int)
{
    if (!disc)
        Raise(InvalidArgumentError, QStringLiteral("There is no disc to fetch."));
    // IdText1 and IdText2 are the category and the disc id that readDisc needs; a disc lacking
    // either, such as one made by NewDiscForToc, comes back unchanged as the same pointer.
    if (disc->IdText1().isEmpty() || disc->IdText2().isEmpty())
        return disc;
    DiscInfoPtr full = readDisc(disc->IdText1(), disc->IdText2());
    if (!full)
        Raise(ServerAnswerError, QStringLiteral("The CDDB server no longer holds the disc %1 %2.")
                                     .arg(disc->IdText1(), disc->IdText2()));
    // A candidate of a lookup describes the disc that was looked up, whose table of contents
    // (and so its disc id) a correction must be sent under, not that of the entry's own pressing.
    if (IsValidToc(disc->DiscToc())) {
        // A whole entry of another track count than the looked-up table is raised as a server
        // fault instead of being given a table it does not fit.
        if (!holdsTracksOf(*full, disc->DiscToc()))
            Raise(ServerAnswerError, Text("EntryOtherTrackCount", Language())
                                         .arg(TrackCountText(full->TrackCount(), Language()))
                                         .arg(disc->DiscToc().offsets.size()));
        full->SetDiscToc(disc->DiscToc());
    }
    return full;
}

int CDDBControl::EditDiscDialog(const DiscInfoPtr& disc, int flags)
{
    if (!disc)
        Raise(InvalidArgumentError, QStringLiteral("There is no disc to edit."));
    const int language = Language();
    DiscEditDialog dialog(*disc, language, (flags & EditOfferSubmit) != 0, owner_);
    if (RunDialog(dialog) != QDialog::Accepted)
        return 0;
    // Works on a copy, so the disc is left untouched unless the fields really differ.
    DiscInfo edited = *disc;
    ApplyFields(dialog.Fields(), edited);
    // Accepting without a real change returns 0 and leaves the disc's Edited flag as it was.
    if (FieldsOf(edited, language) == FieldsOf(*disc, language))
        return 0;
    edited.SetEdited(true);
    *disc = edited;
    // Example: changed data with the send box ticked give 0x400 | 0x100 = 0x500.
    return EditDataChanged | (dialog.SubmitWanted() ? EditSubmitWanted : 0);
}

DiscInfoPtr CDDBControl::NewDiscForToc(const QString& toc, const QString& artist, const QString& title)
{
    const Toc parsed = ParseToc(toc);
    auto disc = std::make_shared<DiscInfo>();
    disc->SetArtist(artist);
    disc->SetTitle(title);
    disc->SetNumberInSet(QStringLiteral("1"));
    disc->SetTotalInSet(QStringLiteral("1"));
    disc->SetDiscToc(parsed);
    // One track per table offset, each given the disc's artist and no title, so SubmitDisc refuses
    // the disc until every title is filled in.
    for (qsizetype i = 0; i < parsed.offsets.size(); ++i) {
        DiscTrack track;
        track.SetArtist(artist);
        disc->Tracks().Append(track);
    }
    return disc;
}

void CDDBControl::SubmitDisc(const DiscInfoPtr& disc, int)
{
    if (!disc)
        Raise(InvalidArgumentError, QStringLiteral("There is no disc to send."));
    // The checks run in this order and the first that fails raises; nothing is sent unless all
    // pass.
    if (!disc->Edited())
        refuse(QStringLiteral("Only disc data that were edited are sent to CDDB."));
    if (!IsValidToc(disc->DiscToc()) || disc->DiscToc().offsets.size() != disc->TrackCount())
        refuse(QStringLiteral("The disc data do not hold the disc's table of contents."));
    // A compilation (flag 1) may lack the disc artist; every other disc needs one.
    if (disc->Title().trimmed().isEmpty() || (disc->CompilationFlag() != 1 && disc->Artist().trimmed().isEmpty()))
        refuse(QStringLiteral("Disc data without a title or an artist are not sent to CDDB."));
    for (int i = 1; i <= disc->TrackCount(); ++i) {
        const QString title = disc->Tracks().Item(i).Title();
        if (title.trimmed().isEmpty() || isPlaceholder(title))
            refuse(QStringLiteral("Track %1 has no real title; disc data are sent with every track title filled in.").arg(i));
    }
    // Reloaded so an address registered since the last check counts.
    user_ = LoadUserInfo();
    if (!IsEmailAddress(user_.EmailAddress))
        refuse(QStringLiteral("Register your e-mail address before sending disc data to CDDB."));

    const XmcdEntry entry = EntryFromDisc(*disc, clientName());
    const QByteArray body = WriteEntry(entry);
    // The first of the entry's disc ids is named as the submitted one; the test mode of the
    // options chooses between "test" and "submit".
    const QList<QPair<QByteArray, QByteArray>> headers = {
        {"Category", SubmissionCategory(*disc).toLatin1()},
        {"Discid", entry.discIds.first().toLatin1()},
        {"User-Email", user_.EmailAddress.toUtf8()},
        {"Submit-Mode", options_.SubmitTestMode ? "test" : "submit"},
        {"Charset", "UTF-8"},
        {"Content-Type", "text/plain; charset=UTF-8"},
    };
    CheckSubmitAnswer(http_->Post(QUrl(ServerUrl() + QStringLiteral("/~cddb/submit.cgi")), headers, body));
}

DiscInfoPtr CDDBControl::LookupByFileId(const QString& fileId, int, int* trackNumber)
{
    // Reset at once so every early return leaves 0.
    if (trackNumber)
        *trackNumber = 0;
    result_ = {};
    // Accepts only 1 to 20 lowercase letters, eight lowercase hex digits and a track of one or two
    // digits, as in "rock/1234abcd/7"; uppercase hex digits do not match.
    static const QRegularExpression form(QStringLiteral("^([a-z]{1,20})/([0-9a-f]{8})/(\\d{1,2})$"));
    const auto m = form.match(fileId.trimmed());
    if (!m.hasMatch())
        return nullptr;
    DiscInfoPtr disc = readDisc(m.captured(1), m.captured(2));
    if (disc && trackNumber) {
        const int track = m.captured(3).toInt();
        *trackNumber = track >= 1 && track <= disc->TrackCount() ? track : 0;
    }
    return disc;
}

void CDDBControl::EndSession()
{
    // Aborts a request under way before dropping the results of the last lookup.
    http_->Abort();
    result_ = {};
}

DiscInfoPtr FileTagHelper::LookupByFile(const QString& path, int, int* trackNumber)
{
    if (trackNumber)
        *trackNumber = 0;
    control_.result_ = {};
    Id3TagObject tag;
    tag.LoadFromFile(path, 1);
    // A tag id the server cannot resolve is not final: the lookup goes on with the folder.
    if (!tag.ID.isEmpty())
        if (DiscInfoPtr disc = control_.LookupByFileId(tag.ID, 0, trackNumber))
            return disc;
    const std::optional<FolderDisc> folder = FolderDiscOf(path);
    if (!folder)
        return nullptr;
    // Anything but an exact match gives none; lookupToc has then left any candidates in result_
    // for GetMatchList.
    if (control_.lookupToc(folder->toc) != LookupExact)
        return nullptr;
    // The folder's track number is given only with an exact match.
    if (trackNumber)
        *trackNumber = folder->trackNumber;
    return control_.result_.disc;
}

Id3TagObject FileTagHelper::MakeTrackTag(const DiscInfoPtr& disc, int trackNumber) const
{
    if (!disc)
        Raise(InvalidArgumentError, QStringLiteral("There is no disc to make a tag of."));
    const DiscTrack& track = disc->Tracks().Item(trackNumber);
    Id3TagObject tag;
    tag.Album = disc->Title();
    // A blank track artist falls back to the disc's artist.
    tag.LeadArtist = track.Artist().trimmed().isEmpty() ? disc->Artist() : track.Artist();
    tag.Title = track.Title();
    tag.TrackPosition = QString::number(trackNumber);
    const QString number = disc->NumberInSet().trimmed();
    const QString total = disc->TotalInSet().trimmed();
    // Number 2 with total 3 gives "2/3", number 2 alone gives "2", and no number gives nothing,
    // even with a total.
    tag.PartOfSet = number.isEmpty() ? QString() : total.isEmpty() ? number : number + u'/' + total;
    tag.TrackYear = track.Year();
    tag.Genre = GenreName(track.GenreId(), control_.Language());
    // The unique file id "category/discid/track" is written only when both ids are known, in the
    // form LookupByFileId reads back.
    if (!disc->IdText1().isEmpty() && !disc->IdText2().isEmpty())
        tag.ID = disc->IdText1() + u'/' + disc->IdText2() + u'/' + QString::number(trackNumber);
    return tag;
}

void FileTagHelper::WriteTag(const Id3TagObject& tag, const QString& path, int)
{
    WriteId3Tag(tag, path);
}

void FileTagHelper::WriteTag(const Id3TagObject& tag, const QString& path, int, const Id3TagObject& asRead)
{
    WriteId3Tag(tag, path, asRead);
}

} // namespace cddb
