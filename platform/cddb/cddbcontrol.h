#pragma once

#include "platform/cddb/discinfo.h"
#include "platform/tags/id3tagobject.h"
#include "platform/cddb/lookupoptions.h"
#include "platform/cddb/serveranswer.h"
#include "platform/cddb/userinfo.h"

#include <QPointer>
#include <QString>
#include <memory>

class QUrl;
class QWidget;

namespace cddb {

class CDDBControl;
class HttpClient;

// Results of LookupByToc.
constexpr int LookupExact = 3;
constexpr int LookupSeveral = 2;
constexpr int LookupNone = 1;

// Flags of EditDiscDialog: the user changed the data, and wants them sent.
constexpr int EditSubmitWanted = 0x100;
constexpr int EditDataChanged = 0x400;
// Argument of EditDiscDialog: offer to send the data.
constexpr int EditOfferSubmit = 2;

// What GetLookupResult gives: a disc after an exact match, the candidates after several.
struct LookupResult {
    DiscInfoPtr disc;
    MatchListPtr matches;
};

// Tags of MP3 files and their discs, through the component that owns it.
class FileTagHelper {
public:
    explicit FileTagHelper(CDDBControl& control) : control_(control) {}

    // The disc of an MP3 file: by the unique file id in its tag, or else by the MP3 files of its
    // folder taken as the tracks of one disc. None when the server has no exact match; its
    // candidates are then the control's GetMatchList. `trackNumber` gets the file's track.
    DiscInfoPtr LookupByFile(const QString& path, int flags, int* trackNumber);
    // The tag of a track of a disc. Raises InvalidArgumentError for a track the disc does not have.
    Id3TagObject MakeTrackTag(const DiscInfoPtr& disc, int trackNumber) const;
    // Writes into a file the fields of a tag that differ from `asRead`, or from the file's tag
    // as it is when that is not given (see WriteId3Tag).
    void WriteTag(const Id3TagObject& tag, const QString& path, int flags);
    void WriteTag(const Id3TagObject& tag, const QString& path, int flags, const Id3TagObject& asRead);

private:
    CDDBControl& control_;
};

// The CDDB service and the tags of MP3 files, one instance per window that uses them. Every
// failure is raised as CddbError (see cddberror.h); a call to the server blocks until the server
// answers or the time-out of the options ends it.
class CDDBControl {
public:
    CDDBControl();
    ~CDDBControl();
    CDDBControl(const CDDBControl&) = delete;
    CDDBControl& operator=(const CDDBControl&) = delete;

    // The program's client identification, named with the greeting of every request and in
    // submissions (the last two arguments are not used). Raises InvalidArgumentError for an empty
    // id or tag.
    void SetClientInfo(const QString& clientId, const QString& clientTag, const QString& unused1,
                       const QString& unused2);
    // The owner of the component's dialogs.
    void SetParentWindow(QWidget* owner, int flags);
    LookupOptions GetOptions() const;
    void SetOptions(const LookupOptions& options);

    // 1 when the user's e-mail address is known, else 0; with prompt 1 an unknown address is
    // asked for first.
    int CheckUserRegistration(int prompt);
    UserInfo GetUserInfo() const;
    // Asks the user's e-mail address and keeps it; 1 when the user confirmed, 0 when cancelled.
    // The flags are not used.
    int RegistrationDialog(UserInfo& user, int flags);
    void ShowAboutDialog();

    FileTagHelper* GetFileTagHelper() { return &tagHelper_; }

    // The TOC text of a disc opened with cdaudio::OpenDevice; empty when it has no valid table.
    QString GetDiscToc(int deviceId);
    // Looks a TOC text up: LookupExact, LookupSeveral or LookupNone. Raises InvalidTocError for
    // a text no disc can have.
    int LookupByToc(const QString& toc, int flags);
    LookupResult GetLookupResult() const { return result_; }
    // The candidates of the last lookup, or none.
    MatchListPtr GetMatchList() const { return result_.matches; }
    GenreList GetGenreList(int flags) const;

    // The candidate chooser; none when the user cancels.
    DiscInfoPtr ChooseMatch(const MatchListPtr& matches);
    // The whole entry of a candidate, keeping the table of contents the candidate was found for;
    // a disc without ids is returned as it is.
    DiscInfoPtr FetchFullDisc(const DiscInfoPtr& disc, int flags);
    // The disc editor on a disc; changes go into the disc. Returns 0 or EditDataChanged, with
    // EditSubmitWanted when the user asked to send the changed data. `flags` EditOfferSubmit
    // offers the sending.
    int EditDiscDialog(const DiscInfoPtr& disc, int flags);
    // An empty disc for a TOC text, disc 1 of 1, its tracks without titles.
    DiscInfoPtr NewDiscForToc(const QString& toc, const QString& artist, const QString& title);
    // Sends a disc's data to the server (in test mode when the options say so). Raises
    // SubmissionRefusedError for data the user has not edited, without a title or artist, with a
    // track without a title or with placeholder titles ("Track 1"), or without the user's e-mail
    // address.
    void SubmitDisc(const DiscInfoPtr& disc, int flags);
    // The disc of a unique file id ("category/discid/track"); none for an id of another form or a
    // disc the server does not hold. `trackNumber` gets the track of the id.
    DiscInfoPtr LookupByFileId(const QString& fileId, int flags, int* trackNumber);
    // Ends the work of the session: a request under way, the last lookup's results.
    void EndSession();

    int Language() const;

private:
    friend class FileTagHelper;

    QUrl commandUrl(const QString& command) const;
    QString clientName() const;
    int lookupToc(const Toc& toc);
    DiscInfoPtr readDisc(const QString& category, const QString& discId);

    std::unique_ptr<HttpClient> http_;
    FileTagHelper tagHelper_;
    QPointer<QWidget> owner_;
    LookupOptions options_;
    UserInfo user_;
    QString clientId_, clientTag_;
    LookupResult result_;
};

} // namespace cddb
