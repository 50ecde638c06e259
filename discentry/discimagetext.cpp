/*
 * Builds the message shown when no audio CD was read. With no fault it is just the "no disc" text.
 * Otherwise that text is followed by a carriage return and the reason, which names the file by its
 * native path and, for the limit faults, adds the limit.
 */
#include "discentry/discimagetext.h"

#include "shell/uitext.h"

#include <QDir>

QString NoDiscText(const cdaudio::ImageCheck& refused)
{
    using cdaudio::ImageFault;
    const QString file = QDir::toNativeSeparators(refused.file);
    QString why;
    switch (refused.fault) {
    case ImageFault::None: return UIText("MsgNoDisc");
    case ImageFault::Missing: why = UIText("MsgImageFileMissing").arg(file); break;
    case ImageFault::Unreadable: why = UIText("MsgImageFileUnreadable").arg(file); break;
    case ImageFault::NotRegular: why = UIText("MsgNotRegularFile").arg(file); break;
    // MaxSheetBytes >> 20 states the byte limit in whole mebibytes, rounded down.
    case ImageFault::TooLarge: why = UIText("MsgCueSheetTooLarge").arg(file).arg(cdaudio::MaxSheetBytes >> 20); break;
    case ImageFault::NotCueSheet: why = UIText("MsgNotCueSheet").arg(file); break;
    case ImageFault::TooManyTracks: why = UIText("MsgCueSheetTooManyTracks").arg(file).arg(cdaudio::MaxTracks); break;
    case ImageFault::TooManyFiles: why = UIText("MsgCueSheetTooManyFiles").arg(file).arg(cdaudio::MaxImageFiles); break;
    case ImageFault::TrackNumbers: why = UIText("MsgCueSheetTrackNumbers").arg(file); break;
    case ImageFault::Catalogue: why = UIText("MsgImageFileIsCatalogue").arg(file); break;
    }
    return UIText("MsgNoDisc") + u'\r' + why;
}
