#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>

// One HTTP request as the fake server received it.
struct HttpRequest {
    QByteArray method;
    QByteArray target; // as sent: a path, or a whole URL when the server stands in for a proxy
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    // A query parameter, '+' read as a blank and %XX escapes decoded.
    QString parameter(const QString& name) const;
};

// A CDDB server on 127.0.0.1 with canned answers, in the test's own thread. An answer is chosen
// by the start of the request's command ("cddb query 1f02e004"), or "submit" for a submission;
// the connection closes after it. It also serves as an HTTP proxy.
class FakeCddbServer : public QObject {
public:
    FakeCddbServer();
    QString url() const;
    quint16 port() const { return server_.serverPort(); }

    void answer(const QString& commandStart, const QByteArray& body);
    // Accepts connections and never answers.
    bool stall = false;
    // False: answers go out without a length, ended by the close. (Qt 6.4 then sometimes sends a
    // request twice, so tests of request counts keep the length.)
    bool sendLength = true;
    QList<HttpRequest> requests;

private:
    void serve(class QTcpSocket* socket);

    QTcpServer server_;
    QList<QPair<QString, QByteArray>> answers_;
};

// A port on 127.0.0.1 where nothing listens.
quint16 ClosedPort();
