#pragma once

#include <QByteArray>
#include <QString>

class SettingsFile;

// Puts a downloaded new version in place. The download lies as "kmtq" in the program directory and is
// checked against its detached signature and the release key before anything else happens: a download
// that fails the check is removed and nothing else moves, since this is where a forged or broken file
// would otherwise be started. A verified one gets the executable name the running program does not
// have, is made executable and started.
class UpdateInstaller
{
public:
    UpdateInstaller(SettingsFile& settings, QByteArray publicKeyPem, QString runningExeName);

    static QString downloadName() { return QStringLiteral("kmtq"); }
    static QString entryName() { return QStringLiteral("zovovuvi"); }
    // Where the download is saved: downloadName() in the program directory.
    static QString downloadPath();
    // The two names alternate: the one the running program does not have ("翎川电话录音软件" otherwise).
    static QString nextExeName(const QString& runningExeName);
    // Only these two names are ever deleted or replaced in the program directory.
    static bool isExeName(const QString& name);

    // Checks the saved download and on success puts it in place, writes this program's name as the one
    // to delete and newVersion as the installed version, and starts the new program.
    // Tells the operator either way; true when the new program was put in place and started.
    bool install(const QByteArray& signature, const QString& newVersion);
    // A download that could not be completed: nothing is put in place, the operator is told why (by
    // default that the file did not check).
    void refuse(const QString& why = QString());

private:
    SettingsFile& m_settings;
    QByteArray m_publicKeyPem;
    QString m_runningExeName;
};
