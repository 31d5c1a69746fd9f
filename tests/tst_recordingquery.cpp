/*
 * Runs the recording query on a real database file that each test creates for itself, and checks
 * what reaches the grid, the shared QueryState, the selection and the recorded prompts. A test
 * builds a Fixture, stores calls, sets filters or fills an Input, runs the query and reads the
 * grid back by row: header first, then the calls from newest to oldest, then the totals.
 * Table-driven tests take their rows from the function of the same name ending in _data. A test
 * that deletes by row must list first, because cellSelected() takes a row of the grid as it
 * stands.
 */
#include "CallTablesDatabase.h"
#include "PromptRecorder.h"
#include "StoredCalls.h"
#include "TempProgramDir.h"
#include "TestFiles.h"

#include "core/QueryState.h"
#include "core/Selection.h"
#include "frontpage/CallLogGrid.h"
#include "query/RecordingQuery.h"

#include <QtTest>

#include <optional>

// The recording query against a real database: which calls each statement lists, the range texts,
// the totals row, the colours, column 9 and the deletion of a recording.
class TestRecordingQuery : public QObject
{
    Q_OBJECT

private slots:
    void sameDayRangeListsTheWholeDay();
    void variants_data();
    void variants();
    void filterBoxes_data();
    void filterBoxes();
    void durationBoundThatIsNoWholeNumberLeavesTheGrid_data();
    void durationBoundThatIsNoWholeNumberLeavesTheGrid();
    void contactQueryListsTheLinkNumberOfEveryDate();
    void startAfterEndIsRefused();
    void emptyResultShowsHeaderAndTotals();
    void coloursAndRecordingColumn();
    void rowColours_data();
    void rowColours();
    void shownPageWritesTheHeaderWhenItsQueryDoesNotList_data();
    void shownPageWritesTheHeaderWhenItsQueryDoesNotList();
    void deleteLeavesTheCallGreyAndTheFileOnDisk();
    void deleteWithoutASelectedCallDoesNothing();
    void failedDeleteSaysWhyAndKeepsTheGrid();
    void numberFilterItems();
    void numberFilterItemsAreInTheDatabasesOrder_data();
    void numberFilterItemsAreInTheDatabasesOrder();
};

namespace {

// Two blanks stand between the characters. QCOMPARE matches the text exactly, so a change of
// spacing in the grid's totals row fails the tests that look for it in column 0.
const QString Totals = QStringLiteral("合  计");

// The text must fit this pattern to the second. Anything else gives an invalid QDateTime without a
// failure here, and the query would then run on an invalid bound.
QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Members are built in the order they are declared and destroyed in reverse. The directory
// therefore exists before the database file is opened in it, and the query goes before the
// database, state and selection it was built from.
struct Fixture
{
    // An empty encoding leaves the database in UTF-8; the test of the number order passes a UTF-16
    // name to compare the sorting of other encodings.
    explicit Fixture(const QString& encoding = {})
        : db(home.file(QStringLiteral("pkdrm.sj")), encoding), query(db.handle(), state, selection)
    {
    }

    // Four calls around 1 May 2024 and one a year before, each with a recording path except L4.
    void addCalls()
    {
        // The fields are link number, time, dialled number, caller's number, type, duration and
        // notes. The values sit on edges: the first and last second of 1 May, the last second of
        // the day before, a fraction, an empty and a non-numeric duration, and a note with a
        // literal %.
        const QList<StoredCall> calls = {
            {"2405010001", "2024-05-01 00:00:00", "", "13800000001", "呼入", "12", "预约复诊"},
            {"2405010002", "2024-05-01 23:59:59", "888", "", "呼出", "7.5", ""},
            {"2405020001", "2024-05-02 10:00:00", "", "13900000002", "未接", "", "50%折扣"},
            {"2404300001", "2024-04-30 23:59:59", "", "13800000001", "呼入", "abc", "投诉"},
            {"2305010001", "2023-05-01 09:00:00", "", "13700000003", "呼入", "30", ""},
        };
        for (const StoredCall& call : calls) {
            // QVERIFY leaves the function with a plain return, which is why this helper returns
            // void.
            QVERIFY(storeCall(db, call));
            // The recording column gets the path as UTF-8 bytes, and no file is written at that
            // path. A test that needs the file on disk has to create it itself.
            if (call.linkNumber != QStringLiteral("2404300001"))
                QVERIFY(storeRecording(db, call.linkNumber, home.file(call.linkNumber + ".wav").toUtf8()));
        }
    }
    RecordingQuery::Input range(const char* start, const char* end) const
    {
        RecordingQuery::Input input;
        input.start = at(start);
        input.end = at(end);
        return input;
    }
    // Four of the five calls fall in this range. The one of 2 May 10:00 lies after the end's 08:00
    // and counts because the query widens the range to whole days; the one of 2023 stays outside.
    RecordingQuery::Input wholeRange() const { return range("2024-04-30 08:00:00", "2024-05-02 08:00:00"); }

    // Row 0 is the header, so the calls fill rows 1 to callRows() and the totals row is left out.
    // The order is kept, so comparing the result also checks the sorting.
    QStringList listed() const
    {
        QStringList links;
        for (int r = 1; r <= query.callRows(); ++r)
            links.append(query.grid().text(r, RecordingQuery::LinkNumberColumn));
        return links;
    }

    PromptRecorder prompts; // a message that no test expects must not block
    TempProgramDir home;
    CallTablesDatabase db;
    QueryState state;
    Selection selection;
    RecordingQuery query;
};

} // namespace

void TestRecordingQuery::sameDayRangeListsTheWholeDay()
{
    Fixture f;
    f.addCalls();
    // The boxes' times of day do not narrow the range.
    QCOMPARE(f.query.run(f.range("2024-05-01 08:00:00", "2024-05-01 08:00:00")),
             RecordingQuery::Outcome::Listed);
    // Both ends belong to the day: the calls at 00:00:00 and 23:59:59 are listed, while the one a
    // second before midnight on 30 April is not. The later call comes first.
    QCOMPARE(f.listed(), (QStringList{"2405010002", "2405010001"}));
    QCOMPARE(f.state.queryStartTime, QStringLiteral("2024-05-01 00:00:00"));
    // The end text has two blanks between date and time where the start text has one. Both are
    // compared literally, so either spacing is part of what the test holds fixed.
    QCOMPARE(f.state.queryEndTime, QStringLiteral("2024-05-01  23:59:59"));
}

void TestRecordingQuery::variants_data()
{
    QTest::addColumn<bool>("notes");
    QTest::addColumn<QString>("notesText");
    QTest::addColumn<bool>("duration");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<int>("variant");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("total");

    // The variants go into the table as int, and variants() casts the result of variantFor() the
    // same way before comparing.
    const int plain = int(RecordingQuery::Variant::Plain);
    const int notes = int(RecordingQuery::Variant::Notes);
    const int duration = int(RecordingQuery::Variant::Duration);
    const int both = int(RecordingQuery::Variant::Both);
    // The calls of wholeRange(), newest first. Rows whose filter excludes nothing expect this same
    // list.
    const QStringList all{"2405020001", "2405010002", "2405010001", "2404300001"};

    // The total is 12 + 7 + 0 + 0 = 19: "7.5" adds 7, and both the empty duration and "abc" add
    // nothing.
    QTest::newRow("plain") << false << "" << false << ""
                           << "" << plain << all << "19";
    // The ticked box chooses the statement, not the text in it. An empty text still gives the
    // Notes variant and excludes no call, not even one whose note is empty.
    QTest::newRow("notes, empty box") << true << "" << false << ""
                                      << "" << notes << all << "19";
    // Taken literally, % would find just the note "50%折扣". As a wildcard it matches all four
    // calls, including the one without a note.
    QTest::newRow("notes, % is a wildcard") << true << "%" << false << ""
                                            << "" << notes << all << "19";
    QTest::newRow("notes contain") << true << "复诊" << false << ""
                                   << "" << notes << QStringList{"2405010001"} << "12";
    // 时长 is text: "7.5" counts 7 seconds, "" and "abc" 0.
    QTest::newRow("duration 7-12") << false << "" << true << " 7 "
                                   << "12" << duration << QStringList{"2405010002", "2405010001"} << "19";
    // The two calls whose durations count as 0, the empty one and "abc", fall inside 0 to 0. Both
    // bounds are inclusive, as the row for 7 to 12 shows as well.
    QTest::newRow("duration 0-0") << false << "" << true << "0"
                                  << "0" << duration << QStringList{"2405020001", "2404300001"} << "0";
    // "7.5" counts as 7 and so falls below 8. That leaves the 12-second call and a total of 12.
    QTest::newRow("duration 8-100") << false << "" << true << "8"
                                    << "100" << duration << QStringList{"2405010001"} << "12";
    QTest::newRow("both") << true << "预约" << true << "10"
                          << "20" << both << QStringList{"2405010001"} << "12";
    // The note 投诉 belongs to the call whose duration is "abc". It counts as 0 and lies outside 10
    // to 20, so both conditions together leave nothing and the total is 0.
    QTest::newRow("both, notes exclude") << true << "投诉" << true << "10"
                                         << "20" << both << QStringList{} << "0";
}

void TestRecordingQuery::variants()
{
    QFETCH(bool, notes);
    QFETCH(QString, notesText);
    QFETCH(bool, duration);
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QFETCH(int, variant);
    QFETCH(QStringList, listed);
    QFETCH(QString, total);

    Fixture f;
    f.addCalls();
    RecordingQuery::Input input = f.wholeRange();
    input.notesFilter = notes;
    input.notesText = notesText;
    input.durationFilter = duration;
    input.lowerBound = lower;
    input.upperBound = upper;
    // The choice of statement is checked before the run, so a wrong variant fails here by itself
    // and not as a puzzling difference in the list.
    QCOMPARE(int(f.query.variantFor(input)), variant);
    QCOMPARE(f.query.run(input), RecordingQuery::Outcome::Listed);
    QCOMPARE(f.listed(), listed);
    // The header takes row 0 and the calls take rows 1 to n, so the totals are in row n + 1 and
    // the grid has n + 2 rows. With no call listed the totals move up to row 1.
    const int totalsRow = int(listed.size()) + 1;
    QCOMPARE(f.query.grid().rows(), totalsRow + 1);
    QCOMPARE(f.query.grid().text(totalsRow, 0), Totals);
    QCOMPARE(f.query.grid().text(totalsRow, RecordingQuery::DurationColumn), total);
}

void TestRecordingQuery::filterBoxes_data()
{
    QTest::addColumn<int>("numberIndex");
    QTest::addColumn<QString>("numberText");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("callType");
    QTest::addColumn<QStringList>("listed");

    const QStringList all{"2405020001", "2405010002", "2405010001", "2404300001"};
    QTest::newRow("ALL everywhere") << 0 << "ALL" << 0 << 0 << all;
    // A part of the number is enough: "1380" finds both calls from 13800000001. The next row shows
    // that the same text box also searches the dialled numbers.
    QTest::newRow("caller's number") << 1 << "1380" << 0 << 0 << QStringList{"2405010001", "2404300001"};
    QTest::newRow("dialled number") << 1 << "888" << 0 << 0 << QStringList{"2405010002"};
    QTest::newRow("拔出: no caller") << 0 << "ALL" << 1 << 0 << QStringList{"2405010002"};
    QTest::newRow("来电: nothing dialled")
        << 0 << "ALL" << 2 << 0 << QStringList{"2405020001", "2405010001", "2404300001"};
    // The call of 2 May has the type 未接, so it appears under neither 呼入 nor 呼出. Only the item for
    // all types lists it.
    QTest::newRow("呼入") << 0 << "ALL" << 0 << 1 << QStringList{"2405010001", "2404300001"};
    QTest::newRow("呼出") << 0 << "ALL" << 0 << 2 << QStringList{"2405010002"};
    // The number's OR binds only the two numbers: the type still holds.
    QTest::newRow("number and type") << 1 << "13800000001" << 2 << 2 << QStringList{};
}

void TestRecordingQuery::filterBoxes()
{
    QFETCH(int, numberIndex);
    QFETCH(QString, numberText);
    QFETCH(int, direction);
    QFETCH(int, callType);
    QFETCH(QStringList, listed);

    Fixture f;
    f.addCalls();
    // These three choices are kept by the query between runs and are not part of Input, so they
    // have to be made before run(). In the last row the number finds two calls, but both are 呼入
    // and the type asks for 呼出.
    f.query.numberFilterChosen(numberIndex, numberText);
    f.query.directionChosen(direction);
    f.query.callTypeChosen(callType);
    QCOMPARE(f.query.run(f.wholeRange()), RecordingQuery::Outcome::Listed);
    QCOMPARE(f.listed(), listed);
}

void TestRecordingQuery::durationBoundThatIsNoWholeNumberLeavesTheGrid_data()
{
    // Each row spoils one bound and leaves the other valid, so either box alone is enough to stop
    // the query. Blanks around a number are accepted, as " 7 " in variants_data() shows; blanks
    // alone are not a number.
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::newRow("empty") << ""
                           << "10";
    QTest::newRow("blanks") << "0"
                            << "  ";
    QTest::newRow("text") << "abc"
                          << "10";
    QTest::newRow("fraction") << "0"
                              << "7.5";
}

void TestRecordingQuery::durationBoundThatIsNoWholeNumberLeavesTheGrid()
{
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    Fixture f;
    PromptRecorder& prompts = f.prompts;
    f.addCalls();
    // Lists the two calls of 1 May first. The later input asks for the whole range with its four
    // calls, so a query that ran after all would show up as a longer list.
    QCOMPARE(f.query.run(f.range("2024-05-01 00:00:00", "2024-05-01 00:00:00")),
             RecordingQuery::Outcome::Listed);
    const QStringList before = f.listed();
    const int rows = f.query.grid().rows();

    RecordingQuery::Input input = f.wholeRange();
    input.durationFilter = true;
    input.lowerBound = lower;
    input.upperBound = upper;
    // A bad bound ends the query with NotRun, without a prompt, and before the grid is touched.
    // This differs from Refused, which tells the user why.
    QCOMPARE(f.query.run(input), RecordingQuery::Outcome::NotRun);
    QCOMPARE(f.listed(), before);
    QCOMPARE(f.query.grid().rows(), rows); // no second totals row
    QVERIFY(prompts.requests.isEmpty());
}

void TestRecordingQuery::contactQueryListsTheLinkNumberOfEveryDate()
{
    Fixture f;
    f.addCalls();
    int pageShown = 0;
    // The callback stands in for the change to the query page. It runs while the flag is still
    // "1", so a query started from inside it can tell that a contact's recordings are wanted.
    f.query.setShowQueryPage([&] {
        ++pageShown;
        QCOMPARE(f.state.contactRecordingsQueryFlag, QStringLiteral("1"));
    });

    // The range of the boxes does not apply; the label's blanks do not count.
    RecordingQuery::Input input = f.range("2030-01-01 00:00:00", "2030-01-01 00:00:00");
    input.contactLinkText = QStringLiteral(" 2305010001 ");
    // No call has this note. With the date range in 2030 it would exclude everything, so the one
    // call listed proves that a contact query ignores both conditions.
    input.notesFilter = true;
    input.notesText = QStringLiteral("不存在");
    QCOMPARE(f.query.queryContactRecordings(input), RecordingQuery::Outcome::Listed);
    QCOMPARE(f.listed(), QStringList{"2305010001"});
    QCOMPARE(pageShown, 1);
    // The flag has to be empty once the request is over, or the next ordinary query would be taken
    // for a contact's. The range texts are still written from the boxes, although they did not
    // narrow the list.
    QCOMPARE(f.state.contactRecordingsQueryFlag, QString());
    QCOMPARE(f.state.queryStartTime, QStringLiteral("2030-01-01 00:00:00"));

    // The next query is an ordinary one again.
    QCOMPARE(f.query.run(input), RecordingQuery::Outcome::Listed);
    // The same input through run() obeys the dates and the note again. An empty result still
    // counts as Listed.
    QCOMPARE(f.listed(), QStringList{});

    // An empty label lists every call.
    input.contactLinkText.clear();
    QCOMPARE(f.query.queryContactRecordings(input), RecordingQuery::Outcome::Listed);
    // All five calls appear, including the one of 2023, although the input still holds the range
    // in 2030 and the note filter.
    QCOMPARE(f.listed().size(), 5);
}

void TestRecordingQuery::startAfterEndIsRefused()
{
    Fixture f;
    PromptRecorder& prompts = f.prompts;
    f.addCalls();
    QCOMPARE(f.query.run(f.wholeRange()), RecordingQuery::Outcome::Listed);
    const QStringList before = f.listed();

    // Later by a minute on the same day is later; equal values pass.
    QCOMPARE(f.query.run(f.range("2024-05-02 08:01:00", "2024-05-02 08:00:00")),
             RecordingQuery::Outcome::Refused);
    QCOMPARE(prompts.requests.size(), 1);
    QCOMPARE(prompts.requests[0].text, QStringLiteral("起始日期应小于截止日期。"));
    QCOMPARE(prompts.requests[0].title, QStringLiteral("系统提示"));
    QCOMPARE(prompts.requests[0].icon, Prompt::Icon::Information);
    // The refusal comes before anything is stored: the range texts are still those of the query
    // before, and so is the list.
    QCOMPARE(f.state.queryStartTime, QStringLiteral("2024-04-30 00:00:00"));
    QCOMPARE(f.state.queryEndTime, QStringLiteral("2024-05-02  23:59:59"));
    QCOMPARE(f.listed(), before);

    // The contact query is refused as well, and the refused request does not carry over.
    RecordingQuery::Input input = f.range("2024-05-03 00:00:00", "2024-05-02 00:00:00");
    input.contactLinkText = QStringLiteral("2305010001");
    QCOMPARE(f.query.queryContactRecordings(input), RecordingQuery::Outcome::Refused);
    // The flag is cleared on the refused path too. If it stayed set, the run below would list the
    // call of 2023 instead of the one of 2 May.
    QCOMPARE(f.state.contactRecordingsQueryFlag, QString());

    prompts.clear();
    QCOMPARE(f.query.run(f.range("2024-05-02 08:00:00", "2024-05-02 08:00:00")),
             RecordingQuery::Outcome::Listed);
    QVERIFY(prompts.requests.isEmpty());
    QCOMPARE(f.listed(), QStringList{"2405020001"});
}

void TestRecordingQuery::emptyResultShowsHeaderAndTotals()
{
    Fixture f;
    QCOMPARE(f.query.run(f.wholeRange()), RecordingQuery::Outcome::Listed);
    const Grid& grid = f.query.grid();
    // Without calls the header and the totals remain, so the smallest listed grid has two rows and
    // the totals are in row 1.
    QCOMPARE(grid.rows(), 2);
    QCOMPARE(grid.columns(), int(RecordingQuery::ColumnCount));
    QStringList header;
    for (int c = 0; c < grid.columns(); ++c)
        header.append(grid.text(0, c));
    QCOMPARE(header, (QStringList{"", "设备序列号", "通道号", "拨出号码", "来电号码", "用户名", "开始时间",
                                  "时长", "类型", "录音音频", "关联编号", "记录情况"}));
    QCOMPARE(grid.fixedRows(), 1);
    QCOMPARE(grid.text(1, 0), Totals);
    QCOMPARE(grid.text(1, RecordingQuery::DurationColumn), QStringLiteral("0"));
    for (int c = 0; c < grid.columns(); ++c) {
        QCOMPARE(grid.textColor(1, c), QColor(255, 0, 0));
        QCOMPARE(grid.background(1, c), QColor(255, 255, 0));
        // Column 0 is the one column allowed to have no width; a column with a title has to be
        // visible.
        QVERIFY(grid.columnWidth(c) > 0 || c == 0);
    }
}

void TestRecordingQuery::coloursAndRecordingColumn()
{
    Fixture f;
    f.addCalls();
    // The WAV row holds 30 s of audio; the empty value is a recording row without anything in it.
    QVERIFY(f.db.exec(QStringLiteral("update 电话录音表 set 录音文件=? where 关联编号='2405010001'"),
                      {silentWav(30)}));
    // QByteArray("", 0) is empty but not null. It stands for a recording row that exists and holds
    // no bytes, which is a different case from a call without any recording row.
    QVERIFY(f.db.exec(QStringLiteral("update 电话录音表 set 录音文件=? where 关联编号='2405020001'"),
                      {QByteArray("", 0)}));
    QCOMPARE(f.query.run(f.wholeRange()), RecordingQuery::Outcome::Listed);
    QCOMPARE(f.listed(), (QStringList{"2405020001", "2405010002", "2405010001", "2404300001"}));
    const Grid& grid = f.query.grid();

    // Column 9 has three forms: empty when nothing is recorded, the path when the value is one,
    // and for WAV data a text that contains its size in bytes but not the data itself.
    QCOMPARE(grid.text(1, RecordingQuery::RecordingColumn), QString());
    QCOMPARE(grid.text(2, RecordingQuery::RecordingColumn), f.home.file("2405010002.wav"));
    const QString audio = grid.text(3, RecordingQuery::RecordingColumn);
    QVERIFY2(audio.contains(QString::number(silentWav(30).size())) && !audio.contains("RIFF"),
             qPrintable(audio));
    QCOMPARE(grid.text(4, RecordingQuery::RecordingColumn), QString());

    const QColor red(255, 0, 0), black(0, 0, 0), grey(0x80, 0x80, 0x80);
    // Indexed by r - 1, as the lists leave out the header. Only 2405010002 has a dialled number,
    // so its text alone is black; rows 1 and 4 have no usable recording and are grey.
    const QList<QColor> text{red, black, red, red};
    const QList<QColor> background{grey, QColor(), QColor(), grey};
    for (int r = 1; r <= 4; ++r)
        for (int c = 0; c < grid.columns(); ++c) {
            QCOMPARE(grid.textColor(r, c), text[r - 1]);
            QCOMPARE(grid.background(r, c), background[r - 1]);
        }
    // A refill keeps no colour of the rows before.
    f.query.directionChosen(1);
    // Just 2405010002 is left and moves up to row 1, which was red on grey before. It has to come
    // out black and without a background.
    QCOMPARE(f.query.run(f.wholeRange()), RecordingQuery::Outcome::Listed);
    QCOMPARE(grid.background(1, 0), QColor());
    QCOMPARE(grid.textColor(1, 0), black);
}

// Every kind of row side by side, newest first: the text is red without a dialled number, the row grey
// without a recording (no recording row, or an empty one), the totals row yellow; the header keeps the
// grid's plain look.
void TestRecordingQuery::rowColours_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    // A default-constructed QColor is invalid and stands for "no background set", which is not the
    // same as white.
    const QColor red(255, 0, 0), black(0, 0, 0), grey(0x80, 0x80, 0x80), yellow(255, 255, 0), none;
    QTest::newRow("header") << 0 << black << none;
    QTest::newRow("dialled, path") << 1 << black << none;
    QTest::newRow("caller, path") << 2 << red << none;
    QTest::newRow("dialled, no recording row") << 3 << black << grey;
    QTest::newRow("caller, no recording row") << 4 << red << grey;
    QTest::newRow("dialled, WAV bytes") << 5 << black << none;
    QTest::newRow("caller, empty recording") << 6 << red << grey;
    QTest::newRow("dialled, empty recording") << 7 << black << grey;
    QTest::newRow("caller, WAV bytes") << 8 << red << none;
    QTest::newRow("totals") << 9 << red << yellow;
}

void TestRecordingQuery::rowColours()
{
    QFETCH(int, row);
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    Fixture f;
    struct Row
    {
        const char* dialled;
        const char* caller;
        // Three cases are kept apart: nullopt stores no recording row at all, an empty array
        // stores a row without bytes, and anything else is a path or audio.
        std::optional<QByteArray> recording;
    };
    const QByteArray path = f.home.file("call.wav").toUtf8();
    const QList<Row> rows = {
        {"888", "", path},
        {"", "13800000001", path},
        {"888", "", std::nullopt},
        {"", "13800000002", std::nullopt},
        {"889", "", silentWav(1)},
        {"", "13800000003", QByteArray("", 0)},
        {"890", "", QByteArray("", 0)},
        {"", "13800000004", silentWav(1)},
    };
    for (int i = 0; i < rows.size(); ++i) {
        // Stored oldest first; listed newest first, in the order of the table.
        const int age = int(rows.size()) - 1 - i;
        // The first row gets the highest number: with eight rows, i = 0 gives link 2405010007 at
        // 10:07 and i = 7 gives 2405010000 at 10:00. Sorted newest first, rows[i] therefore lands
        // in grid row i + 1, which the row numbers of the data table rely on.
        const QString link = QStringLiteral("24050100%1").arg(age, 2, 10, QLatin1Char('0'));
        const QString time = QStringLiteral("2024-05-01 10:%1:00").arg(age, 2, 10, QLatin1Char('0'));
        // The type is 呼入 for every row, even those with a dialled number. The text colour must
        // follow the dialled number and not the type.
        QVERIFY(storeCall(f.db, {link, time, rows[i].dialled, rows[i].caller, "呼入", "5", ""}));
        if (rows[i].recording)
            QVERIFY(storeRecording(f.db, link, *rows[i].recording));
    }
    QCOMPARE(f.query.run(f.wholeRange()), RecordingQuery::Outcome::Listed);
    const Grid& grid = f.query.grid();
    QCOMPARE(f.query.callRows(), int(rows.size()));
    for (int c = 0; c < grid.columns(); ++c) {
        QCOMPARE(grid.textColor(row, c), text);
        QCOMPARE(grid.background(row, c), background);
    }
}

// Showing the page runs its query; one that is refused or cannot run still leaves the header written.
void TestRecordingQuery::shownPageWritesTheHeaderWhenItsQueryDoesNotList_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("outcome");
    QTest::newRow("start after end") << true << int(RecordingQuery::Outcome::Refused);
    QTest::newRow("duration bound no whole number") << false << int(RecordingQuery::Outcome::NotRun);
}

void TestRecordingQuery::shownPageWritesTheHeaderWhenItsQueryDoesNotList()
{
    QFETCH(bool, refused);
    QFETCH(int, outcome);
    Fixture f;
    f.addCalls();
    // A successful run fills the grid first, so that the unsuccessful one has both a header to
    // restore and a list to keep.
    QCOMPARE(f.query.runForShownPage(f.wholeRange()), RecordingQuery::Outcome::Listed);
    QCOMPARE(f.query.grid().text(0, 1), QStringLiteral("设备序列号"));
    const QStringList listed = f.listed();

    // Overwrites one title. Finding the right text again later proves that the header was written
    // anew and had not merely survived.
    f.query.grid().setText(0, 1, QStringLiteral("改过"));
    RecordingQuery::Input input =
        refused ? f.range("2024-05-02 08:01:00", "2024-05-02 08:00:00") : f.wholeRange();
    // The bad bound counts only while the duration filter is on. In the refused case it is off, so
    // the order of the dates is the one reason to stop.
    input.durationFilter = !refused;
    input.lowerBound = QStringLiteral("abc");
    QCOMPARE(int(f.query.runForShownPage(input)), outcome);
    QCOMPARE(f.query.grid().text(0, 1), QStringLiteral("设备序列号"));
    QCOMPARE(f.listed(), listed);
    // A refused query tells the user once; one that cannot run stays silent.
    QCOMPARE(f.prompts.requests.size(), refused ? 1 : 0);
}

void TestRecordingQuery::deleteLeavesTheCallGreyAndTheFileOnDisk()
{
    Fixture f;
    PromptRecorder& prompts = f.prompts;
    f.addCalls();
    const QString file = f.home.file("2405010002.wav");
    // The stored path needs a real file behind it, so that the end of the test can show that
    // deleting the recording removes the database row and leaves the file alone.
    QVERIFY(writeFileBytes(file, silentWav(1)));
    int stops = 0;
    f.query.setStopPlayback([&] { ++stops; });
    QCOMPARE(f.query.run(f.wholeRange()), RecordingQuery::Outcome::Listed);
    // Row 2 is 2405010002. Choosing it stores its link number in the shared selection, and the
    // deletion works from there.
    f.query.cellSelected(2);
    QCOMPARE(f.selection.linkNumber, QStringLiteral("2405010002"));

    QVERIFY(f.query.deleteSelectedRecording(f.wholeRange()));
    QCOMPARE(stops, 1);
    QCOMPARE(prompts.texts(), QStringList{"删除成功！"});
    QCOMPARE(prompts.requests[0].title, QString());
    // The call itself stays listed in its old place. The grid has been read again after the
    // deletion, which is why column 9 is empty and the row grey.
    QCOMPARE(f.listed(), (QStringList{"2405020001", "2405010002", "2405010001", "2404300001"}));
    QCOMPARE(f.query.grid().text(2, RecordingQuery::RecordingColumn), QString());
    QCOMPARE(f.query.grid().background(2, 5), QColor(0x80, 0x80, 0x80));
    QCOMPARE(f.db.rows(QStringLiteral("select count(*) from 电话录音表 where 关联编号='2405010002'"))[0][0]
                 .toInt(),
             0);
    QCOMPARE(readFileBytes(file), silentWav(1));

    // Nothing is left to delete: it says so as before.
    prompts.clear();
    // The selection has survived the refill, so the same call is meant. A deletion that finds no
    // row is reported as a success as well.
    QVERIFY(f.query.deleteSelectedRecording(f.wholeRange()));
    QCOMPARE(prompts.texts(), QStringList{"删除成功！"});
}

void TestRecordingQuery::deleteWithoutASelectedCallDoesNothing()
{
    Fixture f;
    PromptRecorder& prompts = f.prompts;
    f.addCalls();
    int stops = 0;
    f.query.setStopPlayback([&] { ++stops; });
    QCOMPARE(f.query.run(f.wholeRange()), RecordingQuery::Outcome::Listed);
    // With four calls listed, row 0 is the header and row 5 the totals. Choosing either leaves no
    // call selected, and the deletion returns false without a prompt and without stopping the
    // playback.
    for (int row : {0, 5}) {
        f.query.cellSelected(row);
        QVERIFY(!f.query.deleteSelectedRecording(f.wholeRange()));
    }
    // A link number of another length is no call either; a pattern would match nothing anyway.
    f.selection.linkNumber = QStringLiteral("%");
    QVERIFY(!f.query.deleteSelectedRecording(f.wholeRange()));
    QVERIFY(prompts.requests.isEmpty());
    QCOMPARE(stops, 0);
    // Five calls were stored and one of them without a recording, so four rows means that nothing
    // was deleted.
    QCOMPARE(f.db.rows(QStringLiteral("select count(*) from 电话录音表"))[0][0].toInt(), 4);
}

void TestRecordingQuery::failedDeleteSaysWhyAndKeepsTheGrid()
{
    Fixture f;
    PromptRecorder& prompts = f.prompts;
    f.addCalls();
    // The trigger makes SQLite abort each delete on this table with the given text, which gives a
    // real database error whose reason the prompt has to pass on.
    QVERIFY(f.db.exec(QStringLiteral("create trigger keep before delete on 电话录音表 "
                                     "begin select raise(abort, '记录已锁定'); end")));
    QCOMPARE(f.query.run(f.wholeRange()), RecordingQuery::Outcome::Listed);
    f.query.cellSelected(1);
    // A change the query would show if it ran again.
    QVERIFY(f.db.exec(QStringLiteral("update 电话通道表 set 时长='99'")));
    // The prompt names the link number of the call in row 1 and ends with the database's own
    // reason.
    QVERIFY(!f.query.deleteSelectedRecording(f.wholeRange()));
    QCOMPARE(prompts.requests.size(), 1);
    QCOMPARE(prompts.requests[0].title, QStringLiteral("失败"));
    QVERIFY2(
        prompts.requests[0].text.startsWith(QStringLiteral("删除电话录音表数据失败！。编号：2405020001  ")),
        qPrintable(prompts.requests[0].text));
    QVERIFY(prompts.requests[0].text.contains(QStringLiteral("记录已锁定")));
    // The shown duration is still empty although the table now holds 99, so a failed deletion does
    // not read the list again.
    QCOMPARE(f.query.grid().text(1, RecordingQuery::DurationColumn), QString());
}

void TestRecordingQuery::numberFilterItems()
{
    Fixture f;
    f.addCalls();
    // Makes 13800000001 a dialled number too. The list is ALL, then the dialled numbers, then the
    // callers, each part sorted as text, so 13800000001 comes before 888. As a caller it occurs
    // twice but is listed once in that part, and the call of 2023 shows that no date range
    // applies.
    QVERIFY(storeCall(f.db, {"2405030001", "2024-05-03 09:00:00", "13800000001", "", "呼出", "5", ""}));
    // A number dialled and also calling in is listed twice; empty numbers never.
    QCOMPARE(f.query.numberFilterItems()->toStringList(),
             (QStringList{"ALL", "13800000001", "888", "13700000003", "13800000001", "13900000002"}));
}

// The test class is declared in this .cpp, so the moc output has to be included here as well. The
// member functions that follow are still found through the slots declared in the class.
QTEST_MAIN(TestRecordingQuery)
#include "tst_recordingquery.moc"

void TestRecordingQuery::numberFilterItemsAreInTheDatabasesOrder_data()
{
    // Pairs of 本地电话 and 对方号码, one call each.
    QTest::addColumn<QVariantList>("numbers");
    QTest::addColumn<bool>("fromCallLog"); // the numbers of the call log's whole read, not a read of its own
    QTest::addColumn<QString>("encoding"); // of the database's texts, UTF-8 when empty
    // Sixteen values make eight calls. They mix digits, full-width digits, letter case, repeated
    // and empty numbers, and characters around the surrogate range, where the order of UTF-8 bytes
    // and of UTF-16 units differs.
    const QVariantList texts{"888",
                             "13800000001",
                             "+86 10 1234",
                             "1380000000",
                             QString::fromUtf8("１２３"),
                             "13800000001",
                             QString::fromUtf8("😀1"),
                             QString::fromUtf8("😀"),
                             QString(QChar(0xe000)) + "x",
                             QString(QChar(0xfffd)),
                             "888",
                             "",
                             "abc",
                             "ABC",
                             "0",
                             QString::fromUtf8("Ω")};
    // SQLite orders a value kept as bytes after every text.
    const QVariantList bytes{"888", QByteArray("0"), "", "13800000001"};
    // The same in their first twelve characters, which is all the sort's key holds.
    const QVariantList alike{"+8613800138001", "+8613800138000", "+8613800138000",
                             "+8613800138001", "+861380013800",  "+86138001380001"};
    QTest::newRow("texts of every kind") << texts << false << QString();
    QTest::newRow("texts of every kind, from the call log") << texts << true << QString();
    // The byte value is a caller's number, so among the callers 13800000001 comes first and the
    // bytes "0" last, although as text "0" would come first.
    QTest::newRow("a number kept as bytes") << bytes << false << QString();
    QTest::newRow("a number kept as bytes, from the call log") << bytes << true << QString();
    // Equal keys have to be settled by the rest of the number. Among the callers +8613800138000
    // comes first, then +86138001380001, which continues it by one digit, then +8613800138001.
    QTest::newRow("numbers alike in their first twelve characters") << alike << false << QString();
    QTest::newRow("numbers alike in their first twelve characters, from the call log")
        << alike << true << QString();
    // SQLite compares UTF-16 texts byte by byte: low byte first in UTF-16le, and in UTF-16be a
    // surrogate before U+E000.
    QTest::newRow("texts of every kind, UTF-16le") << texts << false << QStringLiteral("UTF-16le");
    // With the low byte first U+E000 is stored as 00 E0 and comes before the digit 0, stored as 30
    // 00. Comparing code points would put it far behind.
    QTest::newRow("texts of every kind, UTF-16le, from the call log")
        << texts << true << QStringLiteral("UTF-16le");
    QTest::newRow("texts of every kind, UTF-16be, from the call log")
        << texts << true << QStringLiteral("UTF-16be");
}

// The numbers read in one pass, or taken from the call log's read, list what the two ordered distinct
// reads would.
void TestRecordingQuery::numberFilterItemsAreInTheDatabasesOrder()
{
    QFETCH(QVariantList, numbers);
    QFETCH(bool, fromCallLog);
    QFETCH(QString, encoding);
    Fixture f(encoding);
    // Makes sure that the database really has the requested encoding. Otherwise the UTF-16 rows
    // would pass without testing any other order.
    QCOMPARE(f.db.rows(QStringLiteral("select encoding from pragma_encoding")).value(0).value(0).toString(),
             encoding.isEmpty() ? QStringLiteral("UTF-8") : encoding);
    bool allTexts = true;
    for (int i = 0; i + 1 < numbers.size(); i += 2) {
        // Binding the values as they are keeps a QByteArray a byte value in the table. The link
        // numbers rise in steps of two with i, so each call has its own.
        QVERIFY(f.db.exec(
            QStringLiteral("insert into 电话通道表(本地电话,对方号码,时间,关联编号) values(?,?,?,?)"),
            {numbers[i], numbers[i + 1], QStringLiteral("2024-05-01 08:00:00"),
             QString::number(2405010001 + i)}));
        // Looks at the callers' numbers, the second of each pair, which is where the data table
        // puts its one byte value.
        allTexts = allTexts && numbers[i + 1].metaType().id() != QMetaType::QByteArray;
    }
    // The expected list comes from the database itself: one sorted distinct read for each column,
    // one after the other behind ALL. A number found in both columns therefore appears twice.
    QStringList expected{"ALL"};
    for (const char* column : {"本地电话", "对方号码"}) {
        const QString name = QString::fromUtf8(column);
        for (const QVariantList& row :
             f.db.rows(QStringLiteral("select distinct %1 from 电话通道表 where %1<>'' "
                                      "order by %1")
                           .arg(name)))
            expected.append(row.at(0).toString());
    }
    // Stays empty when the numbers do not come from the call log, and numberFilterItems() then
    // reads them itself.
    std::optional<std::pair<TextList, TextList>> numbersRead;
    if (fromCallLog) {
        CallLogGrid log(f.db.handle(), f.selection);
        QVERIFY(log.refresh());
        numbersRead = log.numbersOfWholeRead();
        // A number kept as bytes is not vouched for: the query reads the numbers itself.
        QCOMPARE(numbersRead.has_value(), allTexts);
    }
    // Whichever source was used, the list must be the same. The optional is moved in, so it is not
    // to be read after this call.
    QCOMPARE(f.query.numberFilterItems(std::move(numbersRead))->toStringList(), expected);
}
