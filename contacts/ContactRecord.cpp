/*
 * Pairs each text column's name with the ContactRecord member that holds it, so that code can walk
 * the columns in a loop instead of naming every member.
 */
#include "contacts/ContactRecord.h"

const std::array<ContactRecord::TextColumn, 20>& ContactRecord::textColumns()
{
    // The key and the photo are left out because they are not texts. A further text column needs
    // an entry here and a larger array size in both the header and this file.
    static const std::array<TextColumn, 20> columns{{
        {u"单位", &ContactRecord::unit},
        {u"姓名", &ContactRecord::name},
        {u"挂号号", &ContactRecord::registrationNumber},
        {u"预约医生", &ContactRecord::appointmentDoctor},
        {u"病种", &ContactRecord::disease},
        {u"预约日期", &ContactRecord::appointmentDate},
        {u"就诊医生", &ContactRecord::treatingDoctor},
        {u"备注", &ContactRecord::notes},
        {u"手机归属", &ContactRecord::mobileLocation},
        {u"性别", &ContactRecord::sex},
        {u"出生日期", &ContactRecord::birthDate},
        {u"工作证号", &ContactRecord::workNumber},
        {u"手机号码", &ContactRecord::mobile},
        {u"电话号码", &ContactRecord::phone},
        {u"行政职务", &ContactRecord::title},
        {u"身份证号", &ContactRecord::idCard},
        {u"住址", &ContactRecord::address},
        {u"QQ号码", &ContactRecord::qq},
        {u"电子邮件", &ContactRecord::email},
        {u"编号", &ContactRecord::linkNumber},
    }};
    return columns;
}
