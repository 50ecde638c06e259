/*
 * Sends each request through one QNetworkAccessManager and blocks until the answer is in. Get and
 * Post build the request with request(), which adds the user agent, the proxy log-in header and
 * the redirect policy. They then hand the reply to wait(). wait() runs a local event loop, guarded
 * by a timer and a size limit, and turns every failure into a raised CddbError. pending_ is the
 * state wait() shares with Abort(), and it is set only while a reply is outstanding.
 */
#include "platform/cddb/httpclient.h"

#include "platform/cddb/cddberror.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace cddb {

namespace {

// A CDDB answer is a few kilobytes; anything far larger is not one.
constexpr qint64 MaxAnswerBytes = 1 << 20;

// These errors mean the server or the proxy was never reached, and wait() raises HostNotFoundError
// for them. Any other error becomes ServerAnswerError.
bool unreachable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return true;
    default:
        return false;
    }
}

} // namespace

HttpClient::HttpClient() : manager_(std::make_unique<QNetworkAccessManager>())
{
    // Only the proxy of the settings is used, never one from the environment.
    manager_->setProxy(QNetworkProxy::NoProxy);
}

HttpClient::~HttpClient()
{
    Abort();
}

void HttpClient::SetProxy(const QString& host, int port, const QString& user, const QString& password)
{
    // A blank host or a port outside 1 to 65535 turns the proxy off and drops the stored log-in,
    // so later requests carry no Proxy-Authorization header.
    if (host.trimmed().isEmpty() || port <= 0 || port > 65535) {
        manager_->setProxy(QNetworkProxy::NoProxy);
        proxyAuthorization_.clear();
        return;
    }
    manager_->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, host.trimmed(), quint16(port)));
    // Sent with every request in UTF-8: Qt's own proxy log-in would wait for a challenge and
    // could send the password in another encoding.
    proxyAuthorization_ = user.isEmpty() ? QByteArray()
                                         : "Basic " + (user + u':' + password).toUtf8().toBase64();
}

QNetworkRequest HttpClient::request(const QUrl& url) const
{
    QNetworkRequest request(url);
    if (!userAgent_.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent_);
    if (!proxyAuthorization_.isEmpty())
        request.setRawHeader("Proxy-Authorization", proxyAuthorization_);
    // Redirects are followed only when they do not go from HTTPS down to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

QByteArray HttpClient::Get(const QUrl& url)
{
    return wait(manager_->get(request(url)));
}

QByteArray HttpClient::Post(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& body)
{
    QNetworkRequest r = request(url);
    for (const auto& [name, value] : headers)
        r.setRawHeader(name, value);
    return wait(manager_->post(r, body));
}

void HttpClient::Abort()
{
    if (pending_)
        pending_->abort();
}

QByteArray HttpClient::wait(QNetworkReply* reply)
{
    // wait() takes ownership of the reply, so it is deleted on every way out, including each
    // Raise.
    std::unique_ptr<QNetworkReply> owner(reply);
    // This lets Abort(), called from an event handled during the loop, cancel this reply. It is
    // cleared before any error is raised.
    pending_ = reply;
    bool timedOut = false;
    bool tooLarge = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    // The total argument is ignored, so a server that announces no length is still stopped once
    // more than 1 MiB has arrived.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64) {
        if (received > MaxAnswerBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    // timeout_ is read at each call, so SetTimeout takes effect from the next request.
    timer.start(timeout_);
    // A plain loop: the handler that waits counts as paused, so input to its window is dropped
    // and input to other windows goes through, as while any handler lets events through.
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    pending_ = nullptr;

    const QString host = reply->url().host();
    // The flags are checked before the error code because an abort for time or size also leaves
    // OperationCanceledError. Checking them first gives the specific message.
    if (timedOut)
        Raise(HostNotFoundError, QStringLiteral("The CDDB server %1 did not answer in time.").arg(host));
    if (tooLarge)
        Raise(ServerAnswerError, QStringLiteral("The CDDB server %1 sent an answer that is far too large.").arg(host));
    const QNetworkReply::NetworkError error = reply->error();
    // A cancel with neither flag set came from Abort().
    if (error == QNetworkReply::OperationCanceledError)
        Raise(HostNotFoundError, QStringLiteral("The request to the CDDB server %1 was broken off.").arg(host));
    if (error == QNetworkReply::ProxyAuthenticationRequiredError)
        Raise(HostNotFoundError, QStringLiteral("The proxy server refused the user name or password."));
    if (unreachable(error))
        Raise(HostNotFoundError, QStringLiteral("The CDDB server %1 cannot be reached: %2").arg(host, reply->errorString()));
    // Status 0 means no HTTP status arrived, and it passes when there is no network error. A 404,
    // for example, is not in unreachable(), so it raises ServerAnswerError with "answered HTTP
    // 404".
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (error != QNetworkReply::NoError || (status != 0 && status != 200))
        Raise(ServerAnswerError, QStringLiteral("The CDDB server %1 answered HTTP %2: %3")
                                     .arg(host)
                                     .arg(status)
                                     .arg(reply->errorString()));
    return reply->readAll();
}

} // namespace cddb
