/*
 * Opens the box and puts its facts into BoxFacts through a fixed sequence of calls, many of them
 * repeated with only one of the replies used. Control runs straight through: a failed open does
 * not stop the questions, and the facts are then filled from whatever the box answers. The closing
 * parameter is set in either case.
 */
#include "box/PhoneBoxOpener.h"

#include "box/BoxCodes.h"
#include "box/BoxFacts.h"
#include "box/PhoneBox.h"

namespace {

const QString kOpenOption = QStringLiteral("0");

void logReply(const LogSink& log, const BoxReply& reply, const QString& label)
{
    // The line break comes first and the label follows the reply, so a log line reads as the raw
    // answer and then its meaning.
    log(QStringLiteral("\r\n") + reply.text() + label);
}

} // namespace

void openPhoneBox(PhoneBox& box, BoxFacts& facts, const LogSink& log)
{
    // Of the three opens the second decides the wording, the third's reply is the one logged.
    box.openDevice(kBoxDeviceType, 0, kOpenOption);
    const bool opened = box.openDevice(kBoxDeviceType, 0, kOpenOption).text() == QLatin1String("1");
    logReply(log, box.openDevice(kBoxDeviceType, 0, kOpenOption),
             opened ? QStringLiteral("  打开录音设备成功") : QStringLiteral("  打开录音设备失败"));

    box.channelInfo(kBoxChannel, BoxInfo::ChannelType);
    logReply(log, box.channelInfo(kBoxChannel, BoxInfo::ChannelType), QStringLiteral("   获取通道类型"));

    box.channelInfo(kBoxChannel, BoxInfo::FunctionModules);
    logReply(log, box.channelInfo(kBoxChannel, BoxInfo::FunctionModules),
             QStringLiteral("   获取通道功能模块"));

    // Asked just once, unlike the other questions: the same reply is logged and kept.
    const BoxReply count = box.channelInfo(kBoxChannel, BoxInfo::ChannelCount);
    logReply(log, count, QStringLiteral("    获取通道数量"));
    facts.channelCount = count.toInt();

    // Asked three times: the first reply is dropped, the second logged and the third kept.
    box.channelInfo(kBoxChannel, BoxInfo::SerialNumber);
    logReply(log, box.channelInfo(kBoxChannel, BoxInfo::SerialNumber), QStringLiteral("  获取通道序列号"));
    facts.deviceSerial = box.channelInfo(kBoxChannel, BoxInfo::SerialNumber).text();

    box.channelInfo(kBoxChannel, BoxInfo::UsbModule);
    logReply(log, box.channelInfo(kBoxChannel, BoxInfo::UsbModule), QStringLiteral("  通道所在的USB模块ID"));
    // An empty reply leaves just the suffix here, so this text is not empty even when the box
    // names no module.
    facts.usbModuleText = box.channelInfo(kBoxChannel, BoxInfo::UsbModule).text() + QStringLiteral("号");
    facts.usbModuleId = box.channelInfo(kBoxChannel, BoxInfo::UsbModule).toInt();

    box.setParameter(kBoxChannel, BoxParameter::AfterOpen, BoxParameter::kAfterOpenValue);
}
