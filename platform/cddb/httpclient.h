#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace cddb {

// HTTP for the CDDB protocol, used synchronously: a call returns when the answer is in, events
// other than user input are let through meanwhile, and a time-out ends the wait. Failures are
// raised as CddbError: HostNotFoundError when the server or the proxy cannot be reached, refuses
// the proxy log-in or does not answer in time; ServerAnswerError for an HTTP error or an answer
// too large to be a CDDB answer.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();

    // An empty host: no proxy. The user name and password go out as UTF-8.
    void SetProxy(const QString& host, int port, const QString& user, const QString& password);
    void SetTimeout(int milliseconds) { timeout_ = milliseconds; }
    void SetUserAgent(const QString& agent) { userAgent_ = agent; }

    QByteArray Get(const QUrl& url);
    QByteArray Post(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& body);
    // Ends a request under way (it then fails as not answered).
    void Abort();

private:
    QNetworkRequest request(const QUrl& url) const;
    QByteArray wait(QNetworkReply* reply);

    std::unique_ptr<QNetworkAccessManager> manager_;
    QByteArray proxyAuthorization_;
    QString userAgent_;
    int timeout_ = 20000;
    QNetworkReply* pending_ = nullptr;
};

} // namespace cddb
