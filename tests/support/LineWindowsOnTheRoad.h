#pragma once

#include "CallTablesDatabase.h"
#include "FakePhoneBox.h"
#include "LineEvent.h"
#include "LineWindowsFixture.h"

#include "box/BoxFacts.h"
#include "calls/CallRoad.h"
#include "core/CallState.h"
#include "core/OperationsLog.h"
#include "core/StartupSettings.h"

#include <QDateTime>
#include <QFile>

#include <memory>

// The windows of the line following the real road of a call, as the desk wires them: the dispatcher,
// link numbers, writer and finisher on call tables of their own, fed with the events a test sends. One
// scripted box serves the road and the windows; its recordings all end as one WAVE file without audio.
struct LineWindowsOnTheRoad : LineWindowsFixture
{
    LineWindowsOnTheRoad() : LineWindowsFixture(box)
    {
        facts.channelCount = 1;
        facts.deviceSerial = QStringLiteral("S12");
        facts.usbModuleText = QStringLiteral("1号");
        facts.usbModuleId = 1;
        startup.recordingBaseDir = home.path() + QLatin1Char('/');
        const QString done = home.file(QStringLiteral("done.wav"));
        QFile file(done);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray("RIFF\x24\0\0\0WAVEfmt "
                                  "\x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\0\0\0\0",
                                  44));
        box.answer(BoxRecording::Start, BoxReply("1"));
        box.answer(BoxRecording::Path, BoxReply(done));
        box.answer(BoxRecording::Seconds, BoxReply("3"));
        road = std::make_unique<CallRoad>(
            CallRoad::Deps{calls.handle(), state, facts, startup, log, box, *windows, {}, {}, [] {
                               return QDateTime(QDate(2015, 11, 20), QTime(9, 5, 7));
                           }});
        road->markLineIdle();
        windows->follow(road->dispatcher());
    }
    ~LineWindowsOnTheRoad()
    {
        // The windows hang up through the box as they go.
        road.reset();
        windows.reset();
    }

    void send(const LineEvent& event) { road->dispatcher().dispatch(event.type, event.result, event.text); }

    FakePhoneBox box;
    CallTablesDatabase calls{home.file(QStringLiteral("calls.sj"))};
    CallState state;
    BoxFacts facts;
    StartupSettings startup;
    OperationsLog log;
    std::unique_ptr<CallRoad> road;
};
