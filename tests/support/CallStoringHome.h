#pragma once

#include "CallTablesDatabase.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"

#include "box/BoxFacts.h"
#include "calls/CallRecordWriter.h"
#include "calls/OrphanRecordingRecovery.h"
#include "core/CallState.h"
#include "core/OperationsLog.h"
#include "core/SettingsReader.h"
#include "core/StartupSettings.h"

#include <QDir>

// A program directory with its call tables and a wave/ folder, and what storing calls and recovering
// unstored recordings work with, as the desk builds them.
struct CallStoringHome
{
    TempProgramDir home;
    CallTablesDatabase db{home.file(QStringLiteral("pkdrm.sj"))};
    PromptRecorder prompts;
    CallState state;
    BoxFacts facts;
    StartupSettings settings;
    OperationsLog log;
    CallRecordWriter writer{db.handle()};

    explicit CallStoringHome(const QString& storeAudio)
    {
        settings.recordingInDatabase = SettingsReader::recordingInDatabase(storeAudio);
        settings.recordingBaseDir = home.path() + QLatin1Char('/');
        QDir(home.path()).mkpath(QStringLiteral("wave"));
    }
    QString wave(const QString& name) const { return home.file(QStringLiteral("wave/") + name); }
    // The calls stored.
    int recover()
    {
        OrphanRecordingRecovery recovery(db.handle(), writer, settings, log);
        return recovery.run();
    }
};
