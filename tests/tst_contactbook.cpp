/*
 * Tests ContactBook against a contacts database, with a fake in place of the real location lookup.
 * A fresh directory, database and book are built for each data row, so contacts added by one test
 * are not seen by the next. The tests add contacts straight to the database or through the book,
 * run a listing or a change, then read back the book's list, the stored row, or both. The
 * selection and the lookup are members handed to the book, and tests change them afterwards and
 * expect the book to follow. The last test covers AppointmentDate alone.
 */
#include "contacts/AppointmentDate.h"
#include "contacts/ContactBook.h"
#include "core/Selection.h"
#include "support/ContactsDatabase.h"
#include "support/FakeLocationLookup.h"
#include "support/PromptRecorder.h"
#include "support/TempProgramDir.h"

#include <QtTest>

namespace {

// The list's names, row by row.
QStringList listedNames(const ContactBook& book)
{
    QStringList names;
    for (int r = 0; r < book.list().rows(); ++r)
        names << book.list().text(r, ContactListModel::NameColumn);
    return names;
}

ContactRecord everyColumn()
{
    // Each value differs from the others, so two columns swapped on the way to the database show
    // up. Unit, location and id are left for the test to fill.
    ContactRecord c;
    c.name = QStringLiteral("欧阳明");
    c.registrationNumber = QStringLiteral("GH-0042");
    c.appointmentDoctor = QStringLiteral("张医生");
    c.disease = QStringLiteral("高血压");
    c.appointmentDate = QStringLiteral("2024-05-20");
    c.treatingDoctor = QStringLiteral("李主任");
    c.notes = QStringLiteral("2024-05-01 09:30:00\r\n复诊");
    c.sex = QStringLiteral("男");
    c.birthDate = QStringLiteral("1980-01-01");
    c.workNumber = QStringLiteral("W1");
    c.mobile = QStringLiteral("13800138000");
    c.phone = QStringLiteral("0755-88888888");
    c.title = QStringLiteral("科长");
    c.idCard = QStringLiteral("440300198001011234");
    c.address = QStringLiteral("深圳市南山区");
    c.qq = QStringLiteral("10001");
    c.email = QStringLiteral("ouyang@example.com");
    c.linkNumber = QStringLiteral("2405010001");
    static const char photo[] = "\xff\xd8\xff\xe0 photo bytes \0 with a zero";
    // sizeof also counts the terminator of the literal, so one is taken off. Giving the length
    // keeps the zero in the middle and what follows it; a constructor that stops at the first zero
    // would lose both.
    c.photo = QByteArray(photo, sizeof photo - 1);
    return c;
}

} // namespace

class TestContactBook : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void searchByLengthOfText_data();
    void searchByLengthOfText();
    void searchLeavesIdCardAndLinkEmptyShowAllFillsThem();
    void linkNumberListing_data();
    void linkNumberListing();
    void unitListingTakesTheUnitAsStored();
    void addListLoadChangeDelete();
    void locationIsStoredWhenItArrives();
    void failedStatementsSaySo();
    void unitNames();
    void appointmentDates_data();
    void appointmentDates();

private:
    // Declared in the order they are built on each other: the book is given the database handle,
    // the selection and the lookup, so it comes last and is destroyed first.
    std::unique_ptr<TempProgramDir> m_dir;
    std::unique_ptr<ContactsDatabase> m_db;
    Selection m_selection;
    FakeLocationLookup m_lookup;
    std::unique_ptr<ContactBook> m_book;
};

void TestContactBook::init()
{
    m_dir = std::make_unique<TempProgramDir>();
    m_db = std::make_unique<ContactsDatabase>();
    QVERIFY(m_db->isOpen());
    // Both members live through the whole run, so what the previous test set is cleared before a
    // new book gets them.
    m_selection = {};
    m_lookup = {};
    m_book = std::make_unique<ContactBook>(m_db->handle(), m_selection, m_lookup);
}

void TestContactBook::cleanup()
{
    // The book goes before the database whose handle it was given, and the directory goes last.
    m_book.reset();
    m_db.reset();
    m_dir.reset();
}

void TestContactBook::searchByLengthOfText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");

    QTest::newRow("mobile number") << "13800138000" << QStringList{"张三丰"};
    // The blank counts as part of the text: it is not trimmed away before the search.
    QTest::newRow("mobile number typed with a blank") << " 13800138000" << QStringList{};
    QTest::newRow("id card number") << "440300198001011234" << QStringList{"张三丰"};
    QTest::newRow("17 characters of an id card: not in the id card") << "44030019800101123" << QStringList{};
    // Three Chinese characters are 6 bytes in GBK, and a text of 6 bytes is compared as a whole,
    // so 张三丰丰 is not found.
    QTest::newRow("three-character name, exactly") << "张三丰" << QStringList{"张三丰"};
    // Six Chinese characters are 12 bytes, so the text is looked for inside names and finds the
    // longer one.
    QTest::newRow("six-character name: a part") << "小区物业管理" << QStringList{"翠园小区物业管理处"};
    // Also 6 bytes, like 张三丰, yet it hits a work number: the exact search covers both columns.
    QTest::newRow("six-character work number, exactly") << "A12345" << QStringList{"李四"};
    QTest::newRow("six characters match no part") << "A1234X" << QStringList{};
    QTest::newRow("two-character name: a part") << "张三" << QStringList{"张三丰", "张三丰丰"};
    QTest::newRow("part of a mobile number") << "1380013" << QStringList{"张三丰"};
    // The empty name in the result is the contact stored with only a mobile number. The one with
    // nothing but a note is left out.
    QTest::newRow("no text: whoever has a name or a mobile")
        << "" << QStringList{"张三丰", "李四", "王五", "", "张三丰丰", "翠园小区物业管理处"};
    QTest::newRow("percent is a wildcard")
        << "%" << QStringList{"张三丰", "李四", "王五", "", "张三丰丰", "翠园小区物业管理处"};
    QTest::newRow("underscore is a wildcard") << "_四" << QStringList{"李四"};
    QTest::newRow("wildcard inside digits") << "139%5678" << QStringList{"李四"};
    // The quote neither breaks the SQL statement nor matches 王五: the search succeeds and finds
    // nobody.
    QTest::newRow("quote typed is only text") << "王'五" << QStringList{};
}

void TestContactBook::searchByLengthOfText()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);

    m_db->addContact({{"姓名", "张三丰"}, {"手机号码", "13800138000"}, {"身份证号", "440300198001011234"}});
    m_db->addContact({{"姓名", "李四"}, {"手机号码", "13912345678"}, {"工作证号", "A12345"}});
    m_db->addContact({{"姓名", "王五"}});
    m_db->addContact({{"手机号码", "15000000000"}});
    m_db->addContact({{"备注", "nothing to find me by"}});
    // Longer names holding the shorter ones: the search's length is counted in GBK bytes, so a
    // three-character name is matched exactly and a six-character one is looked for inside names.
    m_db->addContact({{"姓名", "张三丰丰"}});
    m_db->addContact({{"姓名", "翠园小区物业管理处"}});

    QVERIFY(m_book->searchContacts(typed));
    // The order is compared as well: contacts are listed in the order they were added.
    QCOMPARE(listedNames(*m_book), found);
}

void TestContactBook::searchLeavesIdCardAndLinkEmptyShowAllFillsThem()
{
    m_db->addContact({{"单位", "3"},
                      {"姓名", "张三丰"},
                      {"性别", "男"},
                      {"挂号号", "G1"},
                      {"预约医生", "张医生"},
                      {"病种", "高血压"},
                      {"工作证号", "W1"},
                      {"预约日期", "2024-05-20"},
                      {"就诊医生", "李主任"},
                      {"手机号码", "13800138000"},
                      {"电话号码", "0755-1"},
                      {"行政职务", "科长"},
                      {"QQ号码", "10001"},
                      {"备注", "note"},
                      {"手机归属", "广东 深圳市"},
                      {"身份证号", "440300198001011234"},
                      {"编号", "2405010001"}});
    // One row in the order of the list's 17 columns. The "1" after the QQ number is the contact's
    // id, the first in a new table; the unit, 3, has no column in the list.
    const QStringList all = {
        "张三丰",      "男",     "G1",   "张医生", "高血压", "W1",   "2024-05-20",  "李主任",
        "13800138000", "0755-1", "科长", "10001",  "1",      "note", "广东 深圳市", "440300198001011234",
        "2405010001"};
    auto rowTexts = [this] {
        QStringList texts;
        for (int c = 0; c < ContactListModel::ColumnCount; ++c)
            texts << m_book->list().text(0, c);
        return texts;
    };

    QVERIFY(m_book->showAllContacts());
    QCOMPARE(rowTexts(), all);
    // This follows a full listing, so the two cells must come out empty although the list held
    // their texts just before.
    QVERIFY(m_book->searchContacts(QStringLiteral("张三丰")));
    QStringList searched = all;
    searched[ContactListModel::IdCardColumn].clear();
    searched[ContactListModel::LinkNumberColumn].clear();
    QCOMPARE(rowTexts(), searched);
    m_book->setSelectedUnitId(QStringLiteral("3"));
    QVERIFY(m_book->listUnitContacts());
    QCOMPARE(rowTexts(), all);
}

void TestContactBook::linkNumberListing_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("callLink");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("label");

    QTest::newRow("contacts of the call") << "2405010001"
                                          << "2405010009" << QStringList{"甲", "乙"} << true << "";
    // Ten characters are accepted as a link number and come back as the label.
    QTest::newRow("none: the call's link number") << "2405010005"
                                                  << "2405010009" << QStringList{} << false << "2405010009";
    // Nine characters, and eleven in the next row, are not accepted: the label falls back to the
    // last call's link number, 2405019999.
    QTest::newRow("none, link of 9: the current call's")
        << "2405010005"
        << "240501000" << QStringList{} << false << "2405019999";
    QTest::newRow("none, link of 11: the current call's")
        << "2405010005"
        << "24050100091" << QStringList{} << false << "2405019999";
    // 丙 is stored without a link number and so matches the empty selection. It counts as found, so
    // the label stays empty although a call link was given.
    QTest::newRow("no call selected: contacts without a call count as found")
        << ""
        << "2405010009" << QStringList{"丙"} << true << "";
}

void TestContactBook::linkNumberListing()
{
    QFETCH(QString, selected);
    QFETCH(QString, callLink);
    QFETCH(QStringList, listed);
    QFETCH(bool, found);
    QFETCH(QString, label);

    m_db->addContact({{"姓名", "甲"}, {"编号", "2405010001"}});
    m_db->addContact({{"姓名", "乙"}, {"编号", "2405010001"}});
    m_db->addContact({{"姓名", "丙"}});
    m_db->addContact({{"姓名", "丁"}, {"编号", "2405010002"}});
    // Set after the book was made: the listing has to use the selection as it is at the time of
    // the call.
    m_selection.linkNumber = selected;
    m_book->setLastCallLinkNumber(QStringLiteral("2405019999"));
    m_book->setCallLinkForContact(callLink);

    // "listed" tells that the read worked, "found" that the call has contacts. A read that works
    // but gives no rows is listed and not found.
    const ContactBook::LinkListing listing = m_book->showContactsByLinkNumber();
    QVERIFY(listing.listed);
    QCOMPARE(listedNames(*m_book), listed);
    QCOMPARE(listing.found, found);
    QCOMPARE(listing.linkLabel, label);
    QCOMPARE(m_book->callLinkForContact(), QString()); // used once
}

void TestContactBook::unitListingTakesTheUnitAsStored()
{
    // Unit 0, an empty unit and an ordinary id: each listing must return its own contact alone, so
    // 0 and empty may not be treated as the same.
    m_db->addContact({{"姓名", "临时"}, {"单位", "0"}});
    m_db->addContact({{"姓名", "无单位"}, {"单位", ""}});
    m_db->addContact({{"姓名", "内科"}, {"单位", "12"}});

    m_book->setSelectedUnitId(QStringLiteral("0"));
    QVERIFY(m_book->listUnitContacts());
    QCOMPARE(listedNames(*m_book), QStringList{"临时"});
    m_book->setSelectedUnitId(QString()); // nothing chosen in the tree since start-up
    QVERIFY(m_book->listUnitContacts());
    QCOMPARE(listedNames(*m_book), QStringList{"无单位"});
    m_book->setSelectedUnitId(QStringLiteral("12"));
    QVERIFY(m_book->listUnitContacts());
    QCOMPARE(listedNames(*m_book), QStringList{"内科"});
}

void TestContactBook::addListLoadChangeDelete()
{
    m_lookup.places.insert(QStringLiteral("13800138000"), QStringLiteral("广东 深圳市"));
    m_lookup.places.insert(QStringLiteral("13900139000"), QStringLiteral("北京"));
    m_book->setSelectedUnitId(QStringLiteral("7"));
    ContactRecord typed = everyColumn();
    // Both values are there to be ignored: the unit comes from the selected one, 7, and the
    // location from the lookup of the mobile number.
    typed.unit = QStringLiteral("what the unit box showed");
    typed.mobileLocation = QStringLiteral("stale");

    const qint64 id = m_book->addContact(typed);
    QVERIFY(id > 0);
    QVERIFY(m_book->listUnitContacts());
    QCOMPARE(listedNames(*m_book), QStringList{"欧阳明"});
    QCOMPARE(m_book->list().text(0, ContactListModel::IdColumn), QString::number(id));

    const std::optional<ContactRecord> stored = m_book->contact(id);
    // Without a contact the test ends here, so the dereferences below are valid.
    QVERIFY(stored);
    ContactRecord expected = everyColumn();
    expected.unit = QStringLiteral("7"); // the unit chosen in the tree, not the box
    expected.mobileLocation = QStringLiteral("广东 深圳市");
    expected.id = id;
    // Goes through the record's own table of text columns by member pointer, so a column added
    // there is compared without a change here.
    for (const auto& column : ContactRecord::textColumns())
        QCOMPARE((*stored).*column.member, expected.*column.member);
    QCOMPARE(stored->photo, expected.photo);
    QCOMPARE(m_db->contact(id).value("照片").toByteArray(), expected.photo);

    // The copy still carries unit 7 and the old location. The stored row must take unit 8 from the
    // selection and 北京 from the new number, while the new link number is dropped and the old one
    // stays.
    ContactRecord changed = expected;
    changed.name = QStringLiteral("欧阳明月");
    changed.mobile = QStringLiteral("13900139000");
    changed.photo = QByteArray("BM other picture");
    changed.linkNumber = QStringLiteral("2405019999");
    m_book->setSelectedUnitId(QStringLiteral("8"));
    QVERIFY(m_book->modifyContact(id, changed));
    const QVariantMap row = m_db->contact(id);
    QCOMPARE(row.value("姓名").toString(), QStringLiteral("欧阳明月"));
    QCOMPARE(row.value("单位").toString(), QStringLiteral("8"));
    QCOMPARE(row.value("手机归属").toString(), QStringLiteral("北京"));
    QCOMPARE(row.value("照片").toByteArray(), QByteArray("BM other picture"));
    QCOMPARE(row.value("编号").toString(), QStringLiteral("2405010001")); // kept

    QVERIFY(m_book->deleteContact(id));
    QCOMPARE(m_db->contactCount(), 0);
    QVERIFY(!m_book->contact(id));
    // A missing id has to be reported as a failure, although in SQL an update or delete that
    // matches no row succeeds.
    QVERIFY(!m_book->modifyContact(id, changed)); // no such contact any more
    QVERIFY(!m_book->deleteContact(id));
}

void TestContactBook::locationIsStoredWhenItArrives()
{
    m_lookup.deferred = true;
    m_lookup.places.insert(QStringLiteral("13800138000"), QStringLiteral("广东 深圳市"));
    m_lookup.places.insert(QStringLiteral("13900139000"), QStringLiteral("北京"));
    ContactRecord contact = everyColumn();
    const qint64 id = m_book->addContact(contact);
    QVERIFY(id > 0);
    QCOMPARE(m_db->contact(id).value("手机归属").toString(), QString()); // stored without waiting

    // Changed to another number before the first answer came: the late answer is not put in.
    contact.mobile = QStringLiteral("13900139000");
    QVERIFY(m_book->modifyContact(id, contact));
    // Both answers arrive here. The first belongs to 13800138000, which the row no longer holds,
    // so only 北京 may be written.
    m_lookup.answerAll();
    QCOMPARE(m_db->contact(id).value("手机归属").toString(), QStringLiteral("北京"));
    QCOMPARE(m_lookup.asked, QStringList({"13800138000", "13900139000"}));
}

void TestContactBook::failedStatementsSaySo()
{
    // Added before the triggers exist, since the insert trigger would refuse this one too.
    const qint64 id = m_db->addContact({{"姓名", "甲"}});
    // The abort undoes the statement and returns an error, so each write fails while reads still
    // work.
    QVERIFY(m_db->exec(QStringLiteral("create trigger no_writes before insert on 人员信息 begin "
                                      "select raise(abort, 'read-only'); end")));
    QVERIFY(m_db->exec(QStringLiteral("create trigger no_changes before update on 人员信息 begin "
                                      "select raise(abort, 'read-only'); end")));
    QVERIFY(m_db->exec(QStringLiteral("create trigger no_deletes before delete on 人员信息 begin "
                                      "select raise(abort, 'read-only'); end")));
    QCOMPARE(m_book->addContact(everyColumn()), qint64(0));
    QVERIFY(!m_book->lastError().isEmpty());
    QVERIFY(!m_book->modifyContact(id, everyColumn()));
    QVERIFY(!m_book->deleteContact(id));
    QCOMPARE(m_db->contactCount(), 1);

    // A listing that fails keeps the rows shown before, and finds nothing: not even the contacts
    // without a call that an empty listing counts as found. The reads of one request say why once.
    QVERIFY(m_book->showAllContacts());
    // Made only now, so it records the messages of the failing reads below and none from the
    // writes above.
    PromptRecorder prompts;
    // Dropping a table fires no delete trigger in SQLite, so no_deletes does not stand in the way.
    QVERIFY(m_db->exec(QStringLiteral("drop table 人员信息")));
    QVERIFY(!m_book->showAllContacts());
    QCOMPARE(listedNames(*m_book), QStringList{"甲"});
    const ContactBook::LinkListing listing = m_book->showContactsByLinkNumber();
    QVERIFY(!listing.listed);
    QVERIFY(!listing.found);
    QCOMPARE(listedNames(*m_book), QStringList{"甲"});
    // Two listings have failed by now, yet the user was told once.
    QCOMPARE(prompts.told.size(), 1);
    QVERIFY2(prompts.told.first().startsWith(QStringLiteral("无法读取数据库文件：\n") + Database::path() +
                                             QStringLiteral("\nno such table: 人员信息")),
             qPrintable(prompts.told.first()));
}

void TestContactBook::unitNames()
{
    QVERIFY(m_db->exec(QStringLiteral("insert into 单位(目录,单位索引,dwid) values('内科',-1,'12')")));
    // An empty id has a fixed name that needs no row in the table, while an id without a row, 99,
    // gives an empty string.
    QCOMPARE(m_book->unitName(QString()), QStringLiteral("临时联系人数据"));
    QCOMPARE(m_book->unitName(QStringLiteral("12")), QStringLiteral("内科"));
    QCOMPARE(m_book->unitName(QStringLiteral("99")), QString());
}

void TestContactBook::appointmentDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");

    QTest::newRow("stored form") << "2024-05-20" << QDate(2024, 5, 20);
    QTest::newRow("with a time") << "2024-05-20 00:00:00" << QDate(2024, 5, 20);
    QTest::newRow("slashes, short") << "2024/5/2" << QDate(2024, 5, 2);
    QTest::newRow("dots") << "2024.12.31" << QDate(2024, 12, 31);
    QTest::newRow("chinese") << "2024年5月20日" << QDate(2024, 5, 20);
    QTest::newRow("compact") << "20240520" << QDate(2024, 5, 20);
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("words") << "下周一" << QDate();
    // The result must be an invalid date, not one moved on into March.
    QTest::newRow("no such day") << "2024-02-30" << QDate();
}

void TestContactBook::appointmentDates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(AppointmentDate::fromText(text), date);
    // The way back through toText() is checked for valid dates only; empty, wordy and impossible
    // texts end with the comparison above.
    if (date.isValid())
        QCOMPARE(AppointmentDate::fromText(AppointmentDate::toText(date)), date);
}

// Runs with a QCoreApplication only, so nothing used in these tests may create a widget.
QTEST_GUILESS_MAIN(TestContactBook)
#include "tst_contactbook.moc"
