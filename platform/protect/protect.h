#pragma once

#include <QString>

// Machine-bound protection of a secret text (the proxy password): libsodium's secretbox with a
// random key that is made once and kept in a file beside the settings store, readable by its
// owner only. A protected text starts with a prefix that tells it apart from a text stored in
// clear before protection existed.
namespace protect {

// The key file.
QString KeyFilePath();

// The protected form of `clear`. The empty text stays empty. False when no key can be made or
// read; nothing is to be stored then.
bool Protect(const QString& clear, QString* stored);

// True when `stored` is in the protected form.
bool IsProtected(const QString& stored);

// The clear text of a stored value. A value that is not in the protected form is the clear text
// itself. False, with the empty text, when a protected value cannot be opened with this
// machine's key (another key file, a damaged value, no key).
bool Unprotect(const QString& stored, QString* clear);

} // namespace protect
