#include "platform/catalogue/keystamp.h"

#include "platform/db/connection.h"

#include <QCryptographicHash>
#include <QFile>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

const char* const kAttribute = "user.songvault.known-sound";

// The header's change counter: every transaction that writes the file in place moves it. Read
// through the connection, never by a descriptor of this code's own (see db::Connection).
bool ChangeCounter(db::Connection& connection, quint32* counter)
{
    const QByteArray header = connection.FileHeader();
    if (header.size() < 100)
        return false;
    // Write and read versions 1: the rollback journal. In WAL mode the counter need not move and
    // committed pages may still wait in the log beside the file.
    if (header[18] != 1 || header[19] != 1)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(header.constData()) + 24;
    *counter = quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
    return true;
}

// Keys folded by another build's rule are not current for this one: the stamp names the rule by
// its name (texts are composed, NFC, before they are folded) and by what it makes of every UTF-16
// unit.
const QString& FoldRule()
{
    static const QString rule = [] {
        QString units(0x10000, Qt::Uninitialized);
        for (int u = 0; u < units.size(); ++u)
            units[u] = QChar(char16_t(u));
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData("composed, then case-folded per unit");
        const QString folded = db::FoldedKey(units);
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(folded.constData()),
                                    folded.size() * qsizetype(sizeof(QChar))));
        return QString::fromLatin1(hash.result().toHex().left(16));
    }();
    return rule;
}

QString Stamp(db::Connection& connection)
{
    quint32 counter = 0;
    struct stat info {};
    if (!ChangeCounter(connection, &counter) || ::stat(QFile::encodeName(connection.Path()).constData(), &info) != 0)
        return {};
    return QStringLiteral("%1 %2 %3 %4.%5 %6")
        .arg(FoldRule())
        .arg(counter)
        .arg(qint64(info.st_size))
        .arg(qint64(info.st_mtim.tv_sec))
        .arg(qint64(info.st_mtim.tv_nsec))
        .arg(quint64(info.st_ino));
}

} // namespace

FileState ReadFileState(db::Connection& connection)
{
    FileState state;
    state.mark = connection.OthersWriteMark();
    state.stamp = Stamp(connection);
    if (connection.OthersWriteMark() != state.mark)
        state.stamp.clear();
    return state;
}

bool StateKnownSound(const QString& path, const QString& stamp)
{
    if (stamp.isEmpty())
        return false;
    char stored[128];
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), kAttribute, stored, sizeof stored);
    return size > 0 && QByteArray(stored, size) == stamp.toUtf8();
}

void MarkStateKnownSound(const QString& path, const QString& stamp)
{
    const QByteArray file = QFile::encodeName(path);
    if (stamp.isEmpty()) {
        ::removexattr(file.constData(), kAttribute);
        return;
    }
    const QByteArray value = stamp.toUtf8();
    ::setxattr(file.constData(), kAttribute, value.constData(), size_t(value.size()), 0);
}
