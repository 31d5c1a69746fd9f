#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// One row of 人员信息. Every column but the photo and the key is a text; an empty text is stored as ''.
struct ContactRecord
{
    QString unit; // 单位: the dwid of the contact's unit; empty or "0" for 临时联系人数据
    QString name;
    QString registrationNumber;
    QString appointmentDoctor;
    QString disease;
    QString appointmentDate;
    QString treatingDoctor;
    QString notes;
    QString mobileLocation;
    QString sex;
    QString birthDate;
    QString workNumber;
    QString mobile;
    QString phone;
    QString title;
    QString idCard;
    QString address;
    QString qq;
    QString email;
    QString linkNumber; // 编号: the call the contact was recorded from
    QByteArray photo;   // 照片: the picture file's bytes as loaded; empty for none
    qint64 id = 0;      // 0: not stored

    struct TextColumn
    {
        const char16_t* column;
        QString ContactRecord::*member;
    };
    // The text columns of 人员信息 in the table's order, each with its member.
    static const std::array<TextColumn, 20>& textColumns();
};
