/*
 * Points VOICEDESK_HOME at a new temporary directory from constructor to destructor, then puts
 * back what was there before, so nested objects must end in reverse order.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh, empty program directory for one test: VOICEDESK_HOME points at it while the object lives.
class TempProgramDir
{
public:
    TempProgramDir()
    {
        m_previous = qgetenv("VOICEDESK_HOME");
        // An unset variable and an empty one both read as an empty QByteArray; this flag tells
        // them apart for the destructor.
        m_hadPrevious = qEnvironmentVariableIsSet("VOICEDESK_HOME");
        qputenv("VOICEDESK_HOME", m_dir.path().toUtf8());
    }
    ~TempProgramDir()
    {
        if (m_hadPrevious)
            qputenv("VOICEDESK_HOME", m_previous);
        else
            qunsetenv("VOICEDESK_HOME");
    }
    TempProgramDir(const TempProgramDir&) = delete;
    TempProgramDir& operator=(const TempProgramDir&) = delete;

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};
