#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>

// A network access manager that notes, for every reply it makes, its path and the reply's read buffer
// size when the first bytes of the answer arrive (0: Qt holds the answer without a bound). It is told
// before anyone else connected later, so what it notes is what held when the bytes came.
class ReadBufferRecordingNetwork : public QNetworkAccessManager
{
public:
    struct Fetch
    {
        QString path;
        qint64 readBufferAtFirstBytes = -1; // -1: no byte arrived
    };

    QList<Fetch> fetches;

    // The paths whose answer arrived into a read buffer without a bound or larger than maxBytes.
    QStringList unboundedPaths(qint64 maxBytes) const
    {
        QStringList paths;
        for (const Fetch& fetch : fetches)
            if (fetch.readBufferAtFirstBytes == 0 || fetch.readBufferAtFirstBytes > maxBytes)
                paths.append(fetch.path);
        return paths;
    }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override
    {
        QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, outgoingData);
        const qsizetype index = fetches.size();
        fetches.append({request.url().path()});
        connect(reply, &QNetworkReply::readyRead, this, [this, reply, index] {
            if (fetches[index].readBufferAtFirstBytes < 0)
                fetches[index].readBufferAtFirstBytes = reply->readBufferSize();
        });
        return reply;
    }
};
