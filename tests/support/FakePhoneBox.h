/*
 * Stands in for the box in tests. The overridden methods each turn their arguments into a lookup
 * key and a list of texts and pass both to reply(), which logs the call and picks the answer. A
 * test scripts answers with answer and answerOnce before the tested code runs, then inspects calls
 * or callsOf.
 */
#pragma once

#include "box/PhoneBox.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <type_traits>

// A telephone box that records every method call and answers from a script. A call is recorded as
// "<method>(<arguments>)", e.g. "7(0,1,3,0,/home/wave/S12 1号 ... .wav)". Replies are looked up by
// method and operation (the argument after the channel), named as BoxCodes names them, e.g.
// answer(BoxRecording::Path, "/tmp/x.wav"); the caller's number and the open have no operation:
// kCallerNumber, kOpen. First the queued replies of that key in turn, then its standing reply, else an
// empty reply.
class FakePhoneBox final : public PhoneBox
{
public:
    QStringList calls;
    QHash<QString, QList<BoxReply>> queued;
    QHash<QString, BoxReply> standing;

    // The enum type picks the overload and with it the method number, so equal values of two enums
    // stay apart: value 1 is "3/1" as a BoxValue and "14/1" as an info kind.
    static QString keyOf(BoxValue::Id id) { return key(3, id); }
    // Replies to setParameter are looked up under method 4 and those to setSwitch under 2; neither
    // has an overload here, so they are scripted with the text key, such as "4/1".
    static QString keyOf(BoxParameter::Id id) { return key(5, id); } // as read
    static QString keyOf(BoxPlayback::Operation operation) { return key(6, operation); }
    static QString keyOf(BoxRecording::Operation operation) { return key(7, operation); }
    static QString keyOf(BoxCall::Operation operation) { return key(12, operation); }
    static QString keyOf(BoxDisk::Operation operation) { return key(13, operation); }
    static QString keyOf(BoxInfo::Kind kind) { return key(14, kind); }
    // Without a slash, these two keys cannot coincide with one built by key().
    static inline const QString kOpen = QStringLiteral("0");
    static inline const QString kCallerNumber = QStringLiteral("32");

    // A second standing reply for the same key replaces the first, whereas answerOnce lines its
    // replies up.
    void answer(const QString& key, const BoxReply& reply) { standing.insert(key, reply); }
    void answerOnce(const QString& key, const BoxReply& reply) { queued[key].append(reply); }
    // Limited to enums so that a string literal goes to the QString overload instead of matching
    // this template exactly and finding no keyOf.
    template <class Name>
    requires std::is_enum_v<Name>
    void answer(Name name, const BoxReply& reply) { answer(keyOf(name), reply); }
    template <class Name>
    requires std::is_enum_v<Name>
    void answerOnce(Name name, const BoxReply& reply) { answerOnce(keyOf(name), reply); }

    QStringList callsOf(int method) const
    {
        QStringList list;
        // The bracket belongs to the prefix so that asking for method 1 does not also return calls
        // of 12, 13 or 14.
        const QString prefix = QString::number(method) + QLatin1Char('(');
        for (const QString& call : calls)
            if (call.startsWith(prefix))
                list.append(call);
        return list;
    }

    BoxReply openDevice(int deviceType, int reserved, const QString& option) override
    {
        return reply(kOpen, 0, {n(deviceType), n(reserved), option});
    }
    BoxReply setSwitch(int channel, int switchId, int on) override
    {
        return reply(key(2, switchId), 2, {n(channel), n(switchId), n(on)});
    }
    BoxReply channelValue(int channel, int valueId) override
    {
        return reply(key(3, valueId), 3, {n(channel), n(valueId)});
    }
    BoxReply setParameter(int channel, int parameterId, int value) override
    {
        return reply(key(4, parameterId), 4, {n(channel), n(parameterId), n(value)});
    }
    BoxReply readParameter(int channel, int parameterId) override
    {
        return reply(key(5, parameterId), 5, {n(channel), n(parameterId)});
    }
    BoxReply playback(int channel, int operation, int handle, int value, const QString& text) override
    {
        return reply(key(6, operation), 6, {n(channel), n(operation), n(handle), n(value), text});
    }
    BoxReply recording(int channel, int operation, int a, int b, const QString& text) override
    {
        return reply(key(7, operation), 7, {n(channel), n(operation), n(a), n(b), text});
    }
    BoxReply callControl(int channel, int operation, int value, const QString& text) override
    {
        return reply(key(12, operation), 12, {n(channel), n(operation), n(value), text});
    }
    BoxReply diskTool(int operation, int reserved, const QString& text1, const QString& text2, int value,
                      int size) override
    {
        // This method has no channel, so the operation comes first in the recorded arguments.
        return reply(key(13, operation), 13, {n(operation), n(reserved), text1, text2, n(value), n(size)});
    }
    BoxReply channelInfo(int channel, int kind) override
    {
        return reply(key(14, kind), 14, {n(channel), n(kind)});
    }
    BoxReply callerNumber(int channel, int reserved, const QString& text, int size) override
    {
        return reply(kCallerNumber, 32, {n(channel), n(reserved), text, n(size)});
    }

private:
    static QString n(int value) { return QString::number(value); }
    // The channel is not part of the key: calls on different channels draw from the same queue and
    // share the standing reply.
    static QString key(int method, int operation) { return n(method) + QLatin1Char('/') + n(operation); }

    BoxReply reply(const QString& key, int method, const QStringList& arguments)
    {
        // Logged before the lookup, so calls without a scripted answer show up too. Commas inside
        // a text argument are not escaped.
        calls.append(n(method) + QLatin1Char('(') + arguments.join(QLatin1Char(',')) + QLatin1Char(')'));
        auto queue = queued.find(key);
        // A used-up queue stays in the hash, hence the empty check before falling back. With A and
        // B queued and C standing, four calls get A, B, C, C.
        if (queue != queued.end() && !queue->isEmpty())
            return queue->takeFirst();
        return standing.value(key);
    }
};
