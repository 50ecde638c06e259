#include "platform/cdaudio/cdaudio.h"

#include "platform/cdaudio/discimage.h"

#include <QFile>
#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace cdaudio {

namespace {

// libcdio's own handler ends the process on an error message. A drive without a disc, or a
// file that is no disc image, is no reason to end the program: the callers see it in the
// results (no device, no tracks, no table), so the messages are dropped.
void ignoreMessage(cdio_log_level_t, const char*) {}

void installLogHandler()
{
    static std::once_flag once;
    std::call_once(once, [] { cdio_log_set_handler(ignoreMessage); });
}

std::map<int, CdIo_t*>& openDevices()
{
    static std::map<int, CdIo_t*> devices;
    return devices;
}

CdIo_t* deviceOf(int deviceId)
{
    const auto it = openDevices().find(deviceId);
    return it == openDevices().end() ? nullptr : it->second;
}

// Device ids fit 16 bits, as the multimedia control hands them out.
int freeDeviceId()
{
    static int next = 0;
    for (int tries = 0; tries < 32767; ++tries) {
        next = next % 32767 + 1;
        if (!openDevices().count(next))
            return next;
    }
    return 0;
}

} // namespace

QStringList Drives()
{
    installLogHandler();
    QStringList drives;
    char** devices = cdio_get_devices(DRIVER_DEVICE);
    for (char** d = devices; d && *d; ++d)
        drives << QFile::decodeName(*d);
    cdio_free_device_list(devices);
    const QString extra = qEnvironmentVariable("SONGVAULT_CD_DEVICES");
    for (const QString& entry : extra.split(u':', Qt::SkipEmptyParts))
        drives << entry;
    return drives;
}

int OpenDevice(const QString& drive, ImageCheck* refused)
{
    installLogHandler();
    if (refused)
        *refused = {};
    struct stat status {};
    if (drive.trimmed().isEmpty() || ::stat(QFile::encodeName(drive).constData(), &status) != 0)
        return 0;
    // A drive is a block device; anything else is an image, which libcdio sees only once checked.
    QString source = drive;
    driver_id_t driver = DRIVER_UNKNOWN;
    if (!S_ISBLK(status.st_mode)) {
        const ImageCheck check = CheckDiscImage(drive);
        if (check.fault != ImageFault::None) {
            if (refused)
                *refused = check;
            return 0;
        }
        source = check.sheet;
        driver = DRIVER_BINCUE;
    }
    const int id = freeDeviceId();
    if (id == 0)
        return 0;
    CdIo_t* cdio = cdio_open(QFile::encodeName(source).constData(), driver);
    if (!cdio)
        return 0;
    openDevices()[id] = cdio;
    return id;
}

int TrackCount(int deviceId)
{
    installLogHandler();
    CdIo_t* cdio = deviceOf(deviceId);
    if (!cdio)
        return 0;
    const track_t first = cdio_get_first_track_num(cdio);
    const track_t count = cdio_get_num_tracks(cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || first < 1 || count < 1
        || first + count - 1 > MaxTracks)
        return 0;
    return count;
}

std::optional<TableOfContents> ReadToc(int deviceId)
{
    const int count = TrackCount(deviceId);
    if (count == 0)
        return std::nullopt;
    CdIo_t* cdio = deviceOf(deviceId);
    const track_t first = cdio_get_first_track_num(cdio);
    TableOfContents toc;
    for (int i = 0; i < count; ++i) {
        const lba_t start = cdio_get_track_lba(cdio, track_t(first + i));
        if (start == CDIO_INVALID_LBA || start < 0 || (!toc.offsets.isEmpty() && start <= toc.offsets.last()))
            return std::nullopt;
        toc.offsets << int(start);
    }
    // The lead-out comes from the lead-out track itself; a summed length would miss the gaps.
    const lba_t leadOut = cdio_get_track_lba(cdio, CDIO_CDROM_LEADOUT_TRACK);
    if (leadOut == CDIO_INVALID_LBA || leadOut <= toc.offsets.last())
        return std::nullopt;
    toc.leadOut = int(leadOut);
    return toc;
}

void CloseDevice(int deviceId)
{
    const auto it = openDevices().find(deviceId);
    if (it == openDevices().end())
        return;
    cdio_destroy(it->second);
    openDevices().erase(it);
}

} // namespace cdaudio
