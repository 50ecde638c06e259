/*
 * Seals secret texts with libsodium's secretbox under a random key kept in a file in the settings
 * folder. Protect reads that key, or makes it the first time, seals the UTF-8 text under a fresh
 * random nonce and stores the prefix followed by the Base64 of nonce and sealed text. Unprotect
 * reverses this and only reads the key, never makes one. The key sits in a Key object that is
 * wiped when it goes out of scope, and the UTF-8 copies of clear text are zeroed after use.
 */
#include "platform/protect/protect.h"

#include "platform/files/regularfile.h"
#include "platform/registry/settingsfolder.h"

#include <QByteArray>
#include <QFile>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace protect {
namespace {

const QString kPrefix = QStringLiteral("{protected}");

// The key, wiped when it goes out of scope.
class Key {
public:
    Key() = default;
    ~Key() { sodium_memzero(bytes_.data(), bytes_.size()); }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    unsigned char* data() { return bytes_.data(); }

private:
    std::array<unsigned char, crypto_secretbox_KEYBYTES> bytes_{};
};

// sodium_init gives 0 on its first success and 1 when already initialised, so each call may check
// it again.
bool initialised() { return sodium_init() >= 0; }

bool readAll(int fd, unsigned char* buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        // A read cut short by a signal is retried; end of file before `size` bytes, or an error,
        // fails.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool writeAll(int fd, const unsigned char* buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure, since retrying it would loop without end.
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool readKey(Key* key)
{
    // O_NOFOLLOW makes the open fail when the key path is a symbolic link.
    const int fd = OpenRegularFile(KeyFilePath(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat info {};
    // A file of any length other than exactly one key is rejected.
    bool ok = ::fstat(fd, &info) == 0 && info.st_size == off_t(crypto_secretbox_KEYBYTES);
    // A key that others can read protects nothing: take their access away.
    if (ok && (info.st_mode & (S_IRWXG | S_IRWXO)))
        ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ok = ok && readAll(fd, key->data(), crypto_secretbox_KEYBYTES);
    ::close(fd);
    return ok;
}

// Makes the key file once; a file that exists already (made meanwhile) is read instead.
bool readOrMakeKey(Key* key)
{
    if (readKey(key))
        return true;
    // The settings folder must exist before the file can be created in it.
    if (!registry::MakeSettingsFolder())
        return false;
    const QByteArray path = QFile::encodeName(KeyFilePath());
    // O_EXCL makes creation fail with EEXIST when the file already exists, for instance made by
    // another process just now; that file is then read instead. Only the owner may read and write
    // it.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return errno == EEXIST && readKey(key);
    randombytes_buf(key->data(), crypto_secretbox_KEYBYTES);
    // fsync puts the key on disk before any value sealed with it can be stored.
    const bool ok = writeAll(fd, key->data(), crypto_secretbox_KEYBYTES) && ::fsync(fd) == 0;
    ::close(fd);
    // A failed write removes the part-written file, so it is not left behind at a wrong size,
    // which readKey would reject.
    if (!ok)
        ::unlink(path.constData());
    return ok;
}

} // namespace

QString KeyFilePath() { return registry::SettingsFolder() + QStringLiteral("/protect.key"); }

bool Protect(const QString& clear, QString* stored)
{
    // The output is cleared first, so every failure leaves it empty.
    stored->clear();
    // The empty text needs no key and is stored empty.
    if (clear.isEmpty())
        return true;
    Key key;
    if (!initialised() || !readOrMakeKey(&key))
        return false;
    QByteArray message = clear.toUtf8();
    // Layout is nonce, then MAC, then sealed text: a 5-byte text makes 24 + 16 + 5 = 45 bytes,
    // which become 60 Base64 characters.
    QByteArray sealed(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()), quint64(message.size()), nonce,
                          key.data());
    sodium_memzero(message.data(), size_t(message.size()));
    *stored = kPrefix + QString::fromLatin1(sealed.toBase64());
    return true;
}

bool IsProtected(const QString& stored) { return stored.startsWith(kPrefix); }

bool Unprotect(const QString& stored, QString* clear)
{
    clear->clear();
    // A value without the prefix is returned as it stands, with true.
    if (!IsProtected(stored)) {
        *clear = stored;
        return true;
    }
    // Any character outside Base64 makes the decoding fail instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& sealed = decoded.decoded;
    const qsizetype overhead = qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
    // Fewer bytes than nonce and MAC together cannot be a sealed value: 39 bytes fail, and 40
    // bytes open to the empty text.
    if (!decoded || sealed.size() < overhead || !initialised())
        return false;
    Key key;
    // A missing key fails here; no new key is made, since one would not open the stored value.
    if (!readKey(&key))
        return false;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    QByteArray message(sealed.size() - overhead, '\0');
    // Everything after the nonce, the MAC and the sealed text, is passed in; a non-zero result
    // means the MAC did not match, from another key or damaged bytes.
    const int opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                                  nonce + crypto_secretbox_NONCEBYTES,
                                                  quint64(sealed.size()) - crypto_secretbox_NONCEBYTES, nonce,
                                                  key.data());
    if (opened != 0)
        return false;
    *clear = QString::fromUtf8(message);
    sodium_memzero(message.data(), size_t(message.size()));
    return true;
}

} // namespace protect
