#pragma once

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include <optional>

#include <unistd.h>

// How voicedesk-box talks to the desk's simulated box over a local socket: one request line (the
// command's words as a JSON array of strings, UTF-8) and one reply line (the box's answer, UTF-8).
// Header-only, so that the command-line client needs nothing but Qt Core and Network.
class BoxControlProtocol
{
public:
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;
    static constexpr int kConnectTimeoutMs = 2000;
    static constexpr int kReplyTimeoutMs = 5000;
    // A reply that refuses the command begins with this.
    static inline const QString kRefusalPrefix = QStringLiteral("error: ");

    // VOICEDESK_BOX_SOCKET, else a per-user name: in the user's runtime directory when there is one,
    // else "voicedesk-box-<uid>" in the system's socket directory.
    static QString socketName()
    {
        const QString fromEnvironment = qEnvironmentVariable("VOICEDESK_BOX_SOCKET");
        if (!fromEnvironment.isEmpty())
            return fromEnvironment;
        const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!runtimeDir.isEmpty() && QFileInfo(runtimeDir).isDir())
            return QDir(runtimeDir).filePath(QStringLiteral("voicedesk-box"));
        return QStringLiteral("voicedesk-box-%1").arg(static_cast<qulonglong>(::getuid()));
    }

    static QByteArray encodeRequest(const QStringList& words)
    {
        return QJsonDocument(QJsonArray::fromStringList(words)).toJson(QJsonDocument::Compact) + '\n';
    }

    // Nothing when the line is not an array of strings.
    static std::optional<QStringList> decodeRequest(const QByteArray& line)
    {
        const QJsonDocument document = QJsonDocument::fromJson(line.trimmed());
        if (!document.isArray())
            return std::nullopt;
        QStringList words;
        for (const QJsonValue& value : document.array()) {
            if (!value.isString())
                return std::nullopt;
            words.append(value.toString());
        }
        return words;
    }

    // The reply on one line: line breaks inside it become blanks.
    static QByteArray encodeReply(QString text)
    {
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text.toUtf8() + '\n';
    }
};
