#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

// The error a failing member of clsRegistry reports through its events: the number (the object
// error base &H80040000 plus the store's result code), its description and its source.
struct RegistryError {
    int Number = 0;
    QString Description;
    QString Source;
};
Q_DECLARE_METATYPE(RegistryError)

// The settings store as the program uses it: values under a key of a root key, the machine-wide
// root by default. Every user makes its own instance for one procedure. No error leaves the
// class: a failing member raises regFout (or vbFout) and ends normally, so a failed read gives
// the empty value and a failed write writes nothing.
class clsRegistry : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool ysnFailSoftRead READ ysnFailSoftRead WRITE setYsnFailSoftRead)
    Q_PROPERTY(int MainKey READ MainKey WRITE setMainKey)

public:
    static constexpr int vbObjectError = int(0x80040000u);

    explicit clsRegistry(QObject* parent = nullptr);

    // True: a failing GetValue raises no event.
    bool ysnFailSoftRead() const { return ysnFailSoftRead_; }
    void setYsnFailSoftRead(bool vData) { ysnFailSoftRead_ = vData; }
    int MainKey() const { return mainKey_; }
    void setMainKey(int vData) { mainKey_ = vData; }

    // A text value as a QString, a number value as an int; an invalid QVariant (empty) for any
    // other type, a missing value, a missing key or a failure.
    QVariant GetValue(const QString& strKey, const QString& strValName);
    // Writes a text (QString) as a text value and a 32-bit integer (int) as a number value; a
    // value of any other type is not written. The key must exist.
    void SetValue(const QString& strKey, const QString& strValName, const QVariant& varValue);
    // Creates the key and every missing key on its path, or leaves an existing key as it is.
    void CreateKey(const QString& strKey);
    void DeleteKey(const QString& strKey, const QString& strSubKey);
    void DeleteValue(const QString& strKey, const QString& strValName);

signals:
    void vbFout(const RegistryError& Err, const QString& Bron);
    void regFout(const RegistryError& Err, const QString& Bron, const QString& Action, const QString& Key,
                 const QString& Valname);

private:
    // True for a store result of 0; otherwise raises regFout for the member (unless `silent`).
    bool CheckResult(long result, const QString& action, const QString& key, const QString& valName,
                     bool silent = false);

    bool ysnFailSoftRead_ = false;
    int mainKey_;
};

// Notes whether a clsRegistry instance reported a failure while the watch lasts, for the few
// writers that must not confirm a write that did not happen.
class RegistryFailureWatch {
public:
    explicit RegistryFailureWatch(clsRegistry& registry);
    ~RegistryFailureWatch();
    RegistryFailureWatch(const RegistryFailureWatch&) = delete;
    RegistryFailureWatch& operator=(const RegistryFailureWatch&) = delete;
    bool failed() const { return failed_; }

private:
    bool failed_ = false;
    QMetaObject::Connection regFout_;
    QMetaObject::Connection vbFout_;
};

// A setting read as text: a number value in decimal, the empty text when absent.
QString SettingText(const QVariant& value);
