#include "box/PhoneBoxOpener.h"

#include "box/BoxFacts.h"
#include "box/PhoneBox.h"

namespace {

constexpr int kChannel = 0;
constexpr int kDeviceType = 0;
const QString kOpenOption = QStringLiteral("0");

enum InfoKind
{
    ChannelType = 3,
    FunctionModules = 4,
    SerialNumber = 6,
    ChannelCount = 7,
    UsbModule = 8
};
constexpr int kParameterAfterOpen = 1;
constexpr int kParameterAfterOpenValue = 2;

void logReply(const LogSink& log, const BoxReply& reply, const QString& label)
{
    log(QStringLiteral("\r\n") + reply.text() + label);
}

} // namespace

void openPhoneBox(PhoneBox& box, BoxFacts& facts, const LogSink& log)
{
    // Of the three opens the second decides the wording, the third's reply is the one logged.
    box.openDevice(kDeviceType, 0, kOpenOption);
    const bool opened = box.openDevice(kDeviceType, 0, kOpenOption).text() == QLatin1String("1");
    logReply(log, box.openDevice(kDeviceType, 0, kOpenOption),
             opened ? QStringLiteral("  打开录音设备成功") : QStringLiteral("  打开录音设备失败"));

    box.channelInfo(kChannel, ChannelType);
    logReply(log, box.channelInfo(kChannel, ChannelType), QStringLiteral("   获取通道类型"));

    box.channelInfo(kChannel, FunctionModules);
    logReply(log, box.channelInfo(kChannel, FunctionModules), QStringLiteral("   获取通道功能模块"));

    const BoxReply count = box.channelInfo(kChannel, ChannelCount);
    logReply(log, count, QStringLiteral("    获取通道数量"));
    facts.channelCount = count.toInt();

    box.channelInfo(kChannel, SerialNumber);
    logReply(log, box.channelInfo(kChannel, SerialNumber), QStringLiteral("  获取通道序列号"));
    facts.deviceSerial = box.channelInfo(kChannel, SerialNumber).text();

    box.channelInfo(kChannel, UsbModule);
    logReply(log, box.channelInfo(kChannel, UsbModule), QStringLiteral("  通道所在的USB模块ID"));
    facts.usbModuleText = box.channelInfo(kChannel, UsbModule).text() + QStringLiteral("号");
    facts.usbModuleId = box.channelInfo(kChannel, UsbModule).toInt();

    box.setParameter(kChannel, kParameterAfterOpen, kParameterAfterOpenValue);
}
