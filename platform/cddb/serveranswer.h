#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace cddb {

// Answer codes of a query, as the server gives them.
enum QueryCode { ExactMatch = 200, NoMatch = 202, SeveralExact = 210, Inexact = 211 };

// One line of a query answer: a disc the server holds.
struct Candidate {
    QString category;
    QString discId;
    QString dtitle;
};

struct QueryAnswer {
    int code = NoMatch;
    QList<Candidate> candidates; // one for 200, one or more for 210 and 211
};

// The lines of an answer body: each line read as UTF-8, or as ISO-8859-1 when its bytes are not
// valid UTF-8 (older entries), without its line end (LF or CR LF).
QStringList AnswerLines(const QByteArray& body);

// A query answer. Raises ServerAnswerError for an error code or for an answer that is not one.
QueryAnswer ParseQueryAnswer(const QByteArray& body);
// A read answer: the entry's lines, or none when the server does not hold the entry (401).
// Raises ServerAnswerError otherwise.
std::optional<QStringList> ParseReadAnswer(const QByteArray& body);
// A submission answer; raises ServerAnswerError unless the server accepted it.
void CheckSubmitAnswer(const QByteArray& body);

} // namespace cddb
