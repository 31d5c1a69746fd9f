// Filling the contact list with every contact (显示全部联系人) against a plain read of the same statement
// through the SQLite C interface, on a book of 50 000 contacts of which a few hundred have a 50 KB photo.
#include "BenchFigures.h"
#include "SqliteFloor.h"
#include "contacts/ContactBook.h"
#include "contacts/LocationLookup.h"
#include "core/Selection.h"
#include "database/Schema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int ContactCount = 50000;
constexpr int PhotoEvery = 150; // 334 contacts with a photo
// 51 200 bytes each, so the 334 photos add about 17 MB to the table.
constexpr int PhotoBytes = 50 * 1024;
constexpr int Runs = 5;
// Seventeen columns, and the photo is not one of them. The ratio printed at the end means
// something only while this selects what the contact list is filled from.
const QString Statement = QStringLiteral(
    "select "
    "姓名,性别,工作证号,手机号码,电话号码,行政职务,QQ号码,id,预约日期,备注,预约医生,挂号号,病种,就诊医生,"
    "手机归属,身份证号,编号 from 人员信息");

// Answers at once with an empty text, before lookup returns, so no outside lookup takes part in
// the figures.
class NoLookup final : public LocationLookup
{
public:
    void lookup(const QString&, QObject*, std::function<void(const QString&)> done) override { done({}); }
};

// Creates the tables and fills them in a single transaction. On a failed statement it returns
// before the commit, so the contacts inserted so far are not kept.
bool fillBook(QSqlDatabase& db)
{
    for (const QString& create : Schema::accountAndContactTables()) {
        QSqlQuery q(db);
        if (!q.exec(create)) {
            std::fprintf(stderr, "create failed: %s\n", qPrintable(q.lastError().text()));
            return false;
        }
    }
    const QStringList surnames = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴"};
    const QStringList given = {"伟", "芳", "娜", "秀英", "敏", "静", "丽", "强", "磊", "军", "洋", "勇"};
    const QStringList doctors = {"", "张医生", "李主任", "王大夫"};
    const QStringList notes = {"", "", "复诊", "2024-05-01 09:30:00\r\n电话预约，下周二上午", "已取消"};
    // A fixed seed gives the same book on each run, so figures can be compared. One more draw
    // anywhere below shifts the values drawn after it.
    QRandomGenerator random(20240501);
    // Left uninitialized because the loop below writes each byte. This one photo is shared by the
    // contacts that have any.
    QByteArray photo(PhotoBytes, Qt::Uninitialized);
    for (char& b : photo)
        b = char(random.bounded(256));
    // Without a transaction SQLite would commit each of the 50 000 inserts on its own, which takes
    // far longer than the inserts themselves.
    db.transaction();
    QSqlQuery insert(db);
    // Prepared once and run for each contact. The 21 values are bound by position, so the
    // addBindValue calls below must keep the order of this column list.
    insert.prepare(QStringLiteral(
        "insert into "
        "人员信息(单位,姓名,挂号号,预约医生,病种,预约日期,就诊医生,备注,手机归属,性别,出生日期,工作证号,"
        "手机号码,电话号码,行政职务,身份证号,住址,QQ号码,电子邮件,照片,编号) "
        "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < ContactCount; ++i) {
        // A 1 followed by ten digits, from 13800000000 to 13999999998. The sum does not fit in 32
        // bits, hence the long long constant.
        const QString mobile =
            QStringLiteral("1%1").arg(3800000000ll + random.bounded(199999999), 10, 10, QLatin1Char('0'));
        insert.addBindValue(QString::number(1 + random.bounded(40)));
        // Ten surnames and twelve given names make 120 pairs, so many contacts share a name.
        insert.addBindValue(surnames[random.bounded(int(surnames.size()))] +
                            given[random.bounded(int(given.size()))]);
        insert.addBindValue(QString::number(100000 + i));
        // One of the four entries is empty, so about a quarter of the contacts have no doctor
        // here.
        insert.addBindValue(doctors[random.bounded(int(doctors.size()))]);
        insert.addBindValue(QStringLiteral("高血压"));
        // Days stop at 28, so the date exists in each month: contact 13 gets 2024-02-14.
        insert.addBindValue(QStringLiteral("2024-%1-%2")
                                .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                .arg(1 + i % 28, 2, 10, QLatin1Char('0')));
        insert.addBindValue(doctors[random.bounded(int(doctors.size()))]);
        insert.addBindValue(notes[random.bounded(int(notes.size()))]);
        insert.addBindValue(QStringLiteral("广东 深圳市"));
        insert.addBindValue(i % 2 ? QStringLiteral("男") : QStringLiteral("女"));
        insert.addBindValue(QStringLiteral("1980-01-01"));
        insert.addBindValue(QString::number(200000 + i));
        insert.addBindValue(mobile);
        // The last four digits repeat after 10 000 contacts, so five contacts share each number:
        // 2345 and 12345 both get 0755-88882345.
        insert.addBindValue(QStringLiteral("0755-8888%1").arg(i % 10000, 4, 10, QLatin1Char('0')));
        insert.addBindValue(QStringLiteral("职员"));
        insert.addBindValue(QStringLiteral("44030019800101%1").arg(i % 10000, 4, 10, QLatin1Char('0')));
        insert.addBindValue(QStringLiteral("深圳市南山区科技园"));
        insert.addBindValue(QString::number(10000000 + i));
        insert.addBindValue(QStringLiteral("user%1@example.com").arg(i));
        // Contacts 0, 150, 300 and so on get the photo. The others get a typed null variant, which
        // is stored as NULL and not as an empty blob.
        insert.addBindValue(i % PhotoEvery == 0 ? QVariant(photo)
                                                : QVariant(QMetaType(QMetaType::QByteArray)));
        // Six digits hold the whole index as long as there are at most a million contacts, so the
        // numbers here are unique: contact 7 gets 2405000007.
        insert.addBindValue(QStringLiteral("2405%1").arg(i % 1000000, 6, 10, QLatin1Char('0')));
        if (!insert.exec()) {
            std::fprintf(stderr, "insert failed: %s\n", qPrintable(insert.lastError().text()));
            return false;
        }
    }
    // Until this succeeds the second connection that main opens cannot see the contacts.
    return db.commit();
}

} // namespace

int main(int argc, char** argv)
{
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pkdrm.sj"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(path);
    if (!db.open() || !fillBook(db))
        return 1;

    Selection selection;
    NoLookup lookup;
    ContactBook book(db, selection, lookup);
    QTreeView view;
    view.setRootIsDecorated(false);
    view.setUniformRowHeights(true);
    view.setModel(&book.list());
    view.resize(800, 300);
    view.show();

    std::vector<qint64> plain;
    std::vector<qint64> fill;
    size_t values = 0;
    sqlite3* plainDb = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &plainDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 1;
    // Every value of every row copied out as text, as a program that only reads would do.
    std::vector<std::string> texts;
    const auto plainRead = [&] {
        texts.clear();
        texts.reserve(size_t(ContactCount) * 17);
        const SqliteFloor read =
            sqliteFloor<FloorText::Utf8>(plainDb, Statement, {}, [&](const char* text, size_t bytes) {
                texts.emplace_back(text ? text : "", bytes);
            });
        values = texts.size();
        return read.nsecs;
    };
    plainRead(); // warm the caches for both
    book.showAllContacts();
    for (int run = 0; run < Runs; ++run) {
        plain.push_back(plainRead());
        QElapsedTimer timer;
        timer.start();
        if (!book.showAllContacts()) {
            std::fprintf(stderr, "fill failed: %s\n", qPrintable(book.lastError()));
            return 1;
        }
        fill.push_back(timer.nsecsElapsed());
    }

    sqlite3_close(plainDb);
    const double plainMs = medianMs(plain);
    const double fillMs = medianMs(fill);
    std::printf("contacts: %d (%d with a %d KB photo), %zu values read, runs: %d\n", ContactCount,
                (ContactCount + PhotoEvery - 1) / PhotoEvery, PhotoBytes / 1024, values, Runs);
    std::printf("plain read (SQLite C interface): median %.1f ms (min %.1f)\n", plainMs,
                double(*std::min_element(plain.begin(), plain.end())) / 1e6);
    std::printf("ShowAllContacts into the list:   median %.1f ms (min %.1f)\n", fillMs,
                double(*std::min_element(fill.begin(), fill.end())) / 1e6);
    std::printf("ratio fill / plain read: %.2f\n", fillMs / plainMs);
    std::printf("list: %d rows, %lld text characters, %.1f MB of cells\n", book.list().rows(),
                static_cast<long long>(book.list().cells().textChars()),
                double(book.list().cells().memoryBytes()) / 1e6);
    return 0;
}
