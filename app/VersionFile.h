#pragma once

#include <QByteArray>
#include <QString>

// The update server's qndw.txt: three marked values anywhere in a GBK text, each its marker, the value
// and an ASCII "-" ("最新版本：V20160101-"). A missing marker gives the empty value.
struct VersionFile
{
    QString latestVersion;   // 最新版本：
    QString updateDate;      // 更新时间：
    QString downloadAddress; // 下载地址：, empty unless an http: or https: address

    // Values are trimmed; a value longer than maxValueLength is no value, so that a broken or hostile
    // file can neither fill the labels nor hand the download a mangled address.
    static VersionFile parse(const QByteArray& gbkText);
    static constexpr int maxValueLength = 200;
};
