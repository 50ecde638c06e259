/*
 * Runs a single-threaded HTTP server on the loopback interface that answers CDDB requests with
 * canned replies and records every complete request it receives. The constructor listens on a port
 * the system picks. Each accepted socket gets a readyRead handler that gathers bytes until the
 * headers and a body of Content-Length bytes have arrived, parses them into an HttpRequest and
 * appends it to `requests`. Unless `stall` is set, it then writes the reply registered for the
 * first matching command prefix and closes the connection.
 */
#include "tests/cddb/fakecddbserver.h"

#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

QString HttpRequest::parameter(const QString& name) const
{
    // Where there is no '?', indexOf gives -1, so mid(0) scans the whole target as the query.
    const QByteArray query = target.mid(target.indexOf('?') + 1);
    for (const QByteArray& pair : query.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        // eq > 0 skips pairs with no '=' or an empty name, and the first pair with the name wins.
        if (eq > 0 && pair.left(eq) == name.toLatin1()) {
            QByteArray value = pair.mid(eq + 1);
            // '+' becomes a blank before the %XX decoding, so an encoded "%2B" still comes out as
            // a plus.
            value.replace('+', ' ');
            return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
        }
    }
    return {};
}

FakeCddbServer::FakeCddbServer()
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several connections, so the loop drains them all.
        while (QTcpSocket* socket = server_.nextPendingConnection())
            serve(socket);
    });
}

QString FakeCddbServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void FakeCddbServer::answer(const QString& commandStart, const QByteArray& body)
{
    // Prefixes are tried in the order they were added, so an earlier short prefix shadows a later,
    // longer one.
    answers_ << qMakePair(commandStart, body);
}

void FakeCddbServer::serve(QTcpSocket* socket)
{
    socket->setParent(this);
    // The buffer is shared with the handler so that partial reads add up across readyRead calls.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        *buffer += socket->readAll();
        const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        HttpRequest request;
        const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.first().trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        // With no Content-Length header this gives 0, so a request with headers only is complete
        // at once.
        const qsizetype length = request.headers.value("content-length").toLongLong();
        // The 4 skips the blank line, so headerEnd 100 with length 20 waits for 124 bytes.
        if (buffer->size() < headerEnd + 4 + length)
            return;
        request.body = buffer->mid(headerEnd + 4, length);
        buffer->clear();
        // The request is recorded before the stall check, so a stalled server still counts it.
        requests << request;
        if (stall)
            return;
        // Any POST counts as the "submit" command; every other request is matched by its "cmd"
        // parameter.
        const QString command = request.method == "POST" ? QStringLiteral("submit") : request.parameter(QStringLiteral("cmd"));
        QByteArray body = "500 Command syntax error\r\n";
        for (const auto& [start, answer] : answers_)
            if (command.startsWith(start)) {
                body = answer;
                break;
            }
        QByteArray head = "HTTP/1.0 200 OK\r\nContent-Type: text/plain; charset=UTF-8\r\n";
        if (sendLength)
            head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        socket->write(head + "\r\n" + body);
        // Without a length header, the close is what marks the end of the body.
        socket->disconnectFromHost();
    });
}

quint16 ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    // The port is released before it is returned, so nothing is listening on it.
    probe.close();
    return port;
}
