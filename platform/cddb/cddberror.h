#pragma once

#include <QString>
#include <stdexcept>

namespace cddb {

// Error numbers of the CDDB component, as the callers test them (32-bit, like the numbers of
// the component the program was built around).
// The CDDB server (or the proxy in front of it) cannot be reached or does not answer in time.
constexpr int HostNotFoundError = int(0x82FA0008u);
// The server answered with an error, or with something that is not a CDDB answer.
constexpr int ServerAnswerError = int(0x82FA0010u);
// A table of contents that no disc can have.
constexpr int InvalidTocError = int(0x82FB0001u);
// A disc entry with lines missing, too long or out of order.
constexpr int CorruptEntryError = int(0x82FB0002u);
// A call with an argument the component cannot use (no disc, a track number out of range).
constexpr int InvalidArgumentError = int(0x82FB0003u);
// A submission the component refuses to send (unedited data, placeholders, no e-mail address).
constexpr int SubmissionRefusedError = int(0x82FB0004u);
// A file that cannot be read, found or written.
constexpr int FileAccessError = int(0x82FC100Cu);
// A file that is not an MP3 file, or a truncated one.
constexpr int InvalidFileError = int(0x82FC1010u);
// An ID3v2 tag that has bytes but cannot be read, so it is not overwritten.
constexpr int UnreadableTagError = int(0x82FC1014u);
// A file that another program replaced or removed between the read of its tag and the save.
constexpr int FileReplacedError = int(0x82FC1018u);
// A version 2.2 tag holding frames that version 2.3, which a save writes, has no form for.
constexpr int UnconvertibleTagError = int(0x82FC101Cu);
// An ID3v2 tag too large to read: more frames than any real tag holds, or more than the memory
// left can hold. It is neither read nor overwritten.
constexpr int OversizedTagError = int(0x82FC1020u);
// A file that is the program's open catalogue, or one the database engine keeps beside it: its tag
// is neither read nor written (see db::Connection).
constexpr int CatalogueFileError = int(0x82FC1024u);
// An ID3v2 tag that follows other bytes at the start of the file: it is read, but a save writes a
// tag at the start only, so a change to it is not saved.
constexpr int TagAfterOtherBytesError = int(0x82FC1028u);
// An ID3v2 tag holding frames at its end where TagLib does not look (an extended header's or a
// footer's size before its end): it is read without them, and a save would lose them, so a change
// to it is not saved.
constexpr int TagEndUnreadError = int(0x82FC102Cu);
// A version 2.2 tag that is read, but whose save, which converts it to version 2.3 and for that has
// TagLib build every frame, would build more than any real tag holds or the memory left can hold.
// It is not overwritten.
constexpr int OversizedConversionError = int(0x82FC1030u);

// Every failure of the component is raised as this error.
class CddbError : public std::runtime_error {
public:
    CddbError(int number, const QString& description, const QString& detail = {});
    int number() const { return number_; }
    const QString& description() const { return description_; }
    // What the description names beside the file, for a message of the caller's own (the frames
    // a version 2.3 tag cannot carry); usually empty.
    const QString& detail() const { return detail_; }

private:
    int number_;
    QString description_;
    QString detail_;
};

[[noreturn]] void Raise(int number, const QString& description, const QString& detail = {});

} // namespace cddb
