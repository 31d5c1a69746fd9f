#include "query/RecordingQuery.h"

#include "core/GridTotals.h"
#include "core/QueryState.h"
#include "core/Selection.h"
#include "database/SqliteStatement.h"
#include "platform/Prompt.h"
#include "widgets/GridColumnFit.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace {

namespace Text {
// Column 9 never carries the audio: a row holding a path shows the path, one holding WAV bytes says
// so with its size, and no row or an empty value leaves the cell empty (the grey of a deleted
// recording). A value longer than any path can be (PATH_MAX) is audio without looking at it, so the
// audio bytes are not read; only short values are tested for the "RIFF" of a WAV file.
const QString Select =
    QStringLiteral("select a.设备序列号,a.通道号,本地电话,对方号码,操作人,时间,时长,呼叫,"
                   "case when ifnull(length(b.录音文件),0)=0 then '' "
                   "when length(b.录音文件)>4096 or substr(b.录音文件,1,4)=x'52494646' "
                   "then '音频数据 '||length(b.录音文件)||' 字节' "
                   "else cast(b.录音文件 as text) end as 录音文件,"
                   "a.关联编号,记录情况 from 电话通道表 a left join 电话录音表 b on a.关联编号=b.关联编号");
const QString OrderBy = QStringLiteral(" order by 时间 desc, a.id desc");
const QString DateRange = QStringLiteral("时间 between ? and ?");
const QString Number = QStringLiteral("(对方号码 like ? or 本地电话 like ?)");
const QString Notes = QStringLiteral("记录情况 like ?");
const QString Duration = QStringLiteral("cast(时长 as integer)>=? and cast(时长 as integer)<=?");
const QString Contact = QStringLiteral("a.关联编号 like ?");
const QString DialledOnly = QStringLiteral("对方号码=''");
const QString IncomingOnly = QStringLiteral("本地电话=''");
const QString CallTypeIs = QStringLiteral("呼叫=?");

// Both numbers of every call, in one read: sorting and folding them here costs less than two ordered
// distinct reads.
const QString BothNumbers = QStringLiteral("select 本地电话, 对方号码 from 电话通道表");
const QString Encoding = QStringLiteral("select encoding from pragma_encoding");
const QString Utf8 = QStringLiteral("UTF-8");
const QString DialledNumbers =
    QStringLiteral("select distinct 本地电话 from 电话通道表 where 本地电话<>'' order by 本地电话");
const QString CallerNumbers =
    QStringLiteral("select distinct 对方号码 from 电话通道表 where 对方号码<>'' order by 对方号码");
const QString All = QStringLiteral("ALL");

const QString DeleteRecording = QStringLiteral("delete from 电话录音表 where 关联编号=?");
const QString RecordingLeft = QStringLiteral("select count(*) from 电话录音表 where 关联编号=?");
const QString DeleteFailed = QStringLiteral("删除电话录音表数据失败！。编号：");
const QString DeleteFailedTitle = QStringLiteral("失败");
const QString Deleted = QStringLiteral("删除成功！");
const QString NotDeleted = QStringLiteral("删除失败！");

const QString StartAfterEnd = QStringLiteral("起始日期应小于截止日期。");
const QString SystemTitle = QStringLiteral("系统提示");
const QString Totals = QStringLiteral("合  计");
const QString Inbound = QStringLiteral("呼入");
const QString Outbound = QStringLiteral("呼出");
const QString ContactFlag = QStringLiteral("1");

const QStringList HeaderLabels = {
    QStringLiteral("设备序列号"), QStringLiteral("通道号"),   QStringLiteral("拨出号码"),
    QStringLiteral("来电号码"),   QStringLiteral("用户名"),   QStringLiteral("开始时间"),
    QStringLiteral("时长"),       QStringLiteral("类型"),     QStringLiteral("录音音频"),
    QStringLiteral("关联编号"),   QStringLiteral("记录情况"),
};
} // namespace Text

const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);
const QColor Grey(0x80, 0x80, 0x80);
const QColor Yellow(255, 255, 0);

constexpr int LinkNumberLength = 10;

QString contains(const QString& text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
}

// A bound given as a whole number of seconds.
bool readBound(const QString& text, qlonglong& bound)
{
    bool ok = false;
    bound = text.trimmed().toLongLong(&ok);
    return ok;
}

// One statement's conditions and their values, in the order of their placeholders.
class Conditions
{
public:
    void add(const QString& condition, const QVariantList& values = {})
    {
        m_clauses.append(condition);
        m_values.append(values);
    }
    QString whereClause() const
    {
        return m_clauses.isEmpty() ? QString()
                                   : QStringLiteral(" where ") + m_clauses.join(QStringLiteral(" and "));
    }
    const QVariantList& values() const { return m_values; }

private:
    QStringList m_clauses;
    QVariantList m_values;
};

} // namespace

RecordingQuery::RecordingQuery(QSqlDatabase database, QueryState& state, Selection& selection)
    : m_database(std::move(database)), m_state(state), m_selection(selection)
{
    m_readFailure.setWindow([this] { return m_measuringView ? m_measuringView->window() : nullptr; });
}

QString RecordingQuery::rangeStartText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QString RecordingQuery::rangeEndText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("  23:59:59");
}

RecordingQuery::Variant RecordingQuery::variantFor(const Input& input) const
{
    if (m_state.contactRecordingsQueryFlag == Text::ContactFlag)
        return Variant::Contact;
    if (input.notesFilter && input.durationFilter)
        return Variant::Both;
    if (input.notesFilter)
        return Variant::Notes;
    if (input.durationFilter)
        return Variant::Duration;
    return Variant::Plain;
}

RecordingQuery::Outcome RecordingQuery::queryContactRecordings(const Input& input)
{
    m_state.contactRecordingsQueryFlag = Text::ContactFlag;
    return run(input);
}

RecordingQuery::Outcome RecordingQuery::run(const Input& input)
{
    // 10^-7 day, the tolerance of the date boxes' values.
    constexpr double ToleranceMs = 8.64;
    if (double(input.end.msecsTo(input.start)) > ToleranceMs) {
        // The request is over: a contact query refused here does not turn the next 查询 into one.
        m_state.contactRecordingsQueryFlag.clear();
        Prompt::show(Text::StartAfterEnd, Text::SystemTitle, Prompt::Buttons::Ok, Prompt::Icon::Information);
        return Outcome::Refused;
    }

    // The range as the report shows it; the statement compares 时间's stored text form, whose end of
    // day is "23:59:59" after one blank (the two-blank text sorts before every time of its day).
    m_state.queryStartTime = rangeStartText(input.start.date());
    m_state.queryEndTime = rangeEndText(input.end.date());
    const QString endOfDay =
        input.end.date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");

    const Variant variant = variantFor(input);
    Conditions conditions;
    qlonglong lower = 0;
    qlonglong upper = 0;
    const bool durationUsed = variant == Variant::Duration || variant == Variant::Both;
    const bool boundsRead =
        !durationUsed || (readBound(input.lowerBound, lower) && readBound(input.upperBound, upper));

    if (variant == Variant::Contact) {
        conditions.add(Text::Contact, {contains(input.contactLinkText.trimmed())});
    } else {
        const QString number = contains(m_state.phoneFilter);
        conditions.add(Text::DateRange, {m_state.queryStartTime, endOfDay});
        conditions.add(Text::Number, {number, number});
        if (variant == Variant::Notes || variant == Variant::Both)
            conditions.add(Text::Notes, {contains(input.notesText)});
        if (durationUsed)
            conditions.add(Text::Duration, {lower, upper});
        if (m_state.direction == QueryState::Direction::Dialled)
            conditions.add(Text::DialledOnly);
        else if (m_state.direction == QueryState::Direction::Incoming)
            conditions.add(Text::IncomingOnly);
        if (m_state.callType == QueryState::CallType::Incoming)
            conditions.add(Text::CallTypeIs, {Text::Inbound});
        else if (m_state.callType == QueryState::CallType::Outgoing)
            conditions.add(Text::CallTypeIs, {Text::Outbound});
    }

    if (variant == Variant::Contact && m_showQueryPage)
        m_showQueryPage();
    m_state.contactRecordingsQueryFlag.clear();
    if (!boundsRead)
        return Outcome::NotRun;

    m_lastStatement = Text::Select + conditions.whereClause() + Text::OrderBy;
    m_lastValues = conditions.values();
    // One reset for the fill, the totals, the colours, the labels and the widths together.
    Grid::BulkUpdate bulk(m_grid);
    if (list(m_lastStatement, m_lastValues))
        return Outcome::Listed;
    m_readFailure.readFailed(m_loader.sqlError());
    // A read that fails after its first row (a damaged page) has taken the memory of the grid's cells:
    // the listing the grid showed, when it was another, is read again in their place.
    const bool another = m_listedStatement != m_lastStatement || m_listedValues != m_lastValues;
    if (m_grid.rows() == 0 && !m_listedStatement.isEmpty() && another)
        list(m_listedStatement, m_listedValues);
    return Outcome::NotRun;
}

bool RecordingQuery::list(const QString& statement, const QVariantList& values)
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(statement);
    for (const QVariant& value : values)
        query.addBindValue(value);
    Grid::BulkUpdate bulk(m_grid);
    if (!m_loader.fill(query, m_grid, true, true)) {
        if (m_grid.rows() == 0)
            m_callRows = 0;
        return false;
    }

    const int totalsRow = m_grid.appendRow();
    const int lastColumn = m_loader.filledColumns() - 1;
    const qint64 total = GridTotals::sumColumn(m_grid, DurationColumn, 1, totalsRow);
    // The rows of each colour are gathered first and restyled together: each style changes once, not
    // once per row.
    std::vector<int> red;
    std::vector<int> black;
    std::vector<int> grey;
    black.reserve(size_t(totalsRow));
    for (int r = 1; r <= totalsRow; ++r) {
        (m_grid.textView(r, DialledNumberColumn).isEmpty() ? red : black).push_back(r);
        if (m_grid.textView(r, RecordingColumn).isEmpty())
            grey.push_back(r);
    }
    m_grid.setRowsTextColor(std::move(red), 0, lastColumn, Red);
    m_grid.setRowsTextColor(std::move(black), 0, lastColumn, Black);
    m_grid.setRowsBackground(std::move(grey), 0, lastColumn, Grey);
    m_grid.setText(totalsRow, DurationColumn, QString::number(total));
    m_grid.setText(totalsRow, RowNumberColumn, Text::Totals);
    m_grid.setRowBackground(totalsRow, 0, lastColumn, Yellow);
    m_callRows = totalsRow - 1;

    writeHeader();
    m_listedStatement = statement;
    m_listedValues = values;
    return true;
}

RecordingQuery::Outcome RecordingQuery::runForShownPage(const Input& input)
{
    // A query that lists writes the header over its own rows: fitting the old rows first would be lost.
    const Outcome outcome = run(input);
    if (outcome != Outcome::Listed)
        writeHeader();
    return outcome;
}

void RecordingQuery::writeHeader()
{
    Grid::BulkUpdate bulk(m_grid);
    for (int i = 0; i < Text::HeaderLabels.size(); ++i)
        m_grid.setText(0, i + 1, Text::HeaderLabels[i]);
    autoFitGridColumns(m_grid, m_measuringView);
}

std::optional<TextList>
RecordingQuery::numberFilterItems(std::optional<std::pair<TextList, TextList>> numbersRead)
{
    TextList items;
    items.append(Text::All);
    // Texts are ordered here by their code points, which is SQLite's order only for UTF-8.
    std::optional<std::pair<TextList, TextList>> numbers;
    if (isUtf8()) {
        if (numbersRead)
            numbers = std::move(numbersRead);
        else if (!readNumbers(numbers))
            return std::nullopt;
    }
    if (numbers) {
        numbers->first.sortUnique();
        numbers->second.sortUnique();
        items.append(numbers->first);
        items.append(numbers->second);
        return items;
    }

    // What the one read cannot order as SQLite does (values that are no text, a file not kept in UTF-8)
    // is left to SQLite.
    for (const QString& statement : {Text::DialledNumbers, Text::CallerNumbers}) {
        SqliteStatement query(m_database.driver());
        if (!query.prepare(statement))
            continue;
        while (query.next())
            items.append(query.text(0));
        if (query.failed()) {
            m_readFailure.readFailed(query.sqlError());
            return std::nullopt;
        }
    }
    return items;
}

bool RecordingQuery::isUtf8() const
{
    SqliteStatement encoding(m_database.driver());
    return encoding.prepare(Text::Encoding) && encoding.next() && encoding.text(0) == Text::Utf8;
}

// The non-empty dialled and callers' numbers of every call into `numbers`; none when a value is not a
// text (SQLite orders those apart). False when the read failed (told).
bool RecordingQuery::readNumbers(std::optional<std::pair<TextList, TextList>>& numbers)
{
    numbers.emplace();
    SqliteStatement read(m_database.driver());
    if (!read.prepare(Text::BothNumbers))
        return true; // no calls to list
    while (read.next()) {
        for (int column = 0; column < 2; ++column) {
            if (read.isNull(column))
                continue;
            if (!read.isText(column)) {
                numbers.reset();
                return true;
            }
            const QStringView number = read.text(column);
            if (!number.isEmpty())
                (column == 0 ? numbers->first : numbers->second).append(number);
        }
    }
    if (read.failed()) {
        numbers.reset();
        m_readFailure.readFailed(read.sqlError());
        return false;
    }
    return true;
}

void RecordingQuery::numberFilterChosen(int index, const QString& text)
{
    if (index >= 0)
        m_state.phoneFilter = index == 0 ? QStringLiteral("%") : text;
}

void RecordingQuery::directionChosen(int index)
{
    static constexpr QueryState::Direction Directions[] = {
        QueryState::Direction::All, QueryState::Direction::Dialled, QueryState::Direction::Incoming};
    if (index >= 0 && index < 3)
        m_state.direction = Directions[index];
}

void RecordingQuery::callTypeChosen(int index)
{
    static constexpr QueryState::CallType Types[] = {
        QueryState::CallType::All, QueryState::CallType::Incoming, QueryState::CallType::Outgoing};
    if (index >= 0 && index < 3)
        m_state.callType = Types[index];
}

void RecordingQuery::cellSelected(int row)
{
    m_selection.linkNumber.clear();
    if (isCallRow(row))
        m_selection.linkNumber = m_grid.text(row, LinkNumberColumn);
}

bool RecordingQuery::callSelected() const
{
    return m_selection.linkNumber.size() == LinkNumberLength;
}

bool RecordingQuery::deleteSelectedRecording(const Input& input)
{
    if (!callSelected())
        return false;
    const QString linkNumber = m_selection.linkNumber;
    if (m_stopPlayback)
        m_stopPlayback();

    QSqlQuery remove(m_database);
    remove.prepare(Text::DeleteRecording);
    remove.addBindValue(linkNumber);
    if (!remove.exec()) {
        Prompt::show(Text::DeleteFailed + linkNumber + QStringLiteral("  ") + remove.lastError().text(),
                     Text::DeleteFailedTitle);
        return false;
    }
    QSqlQuery left(m_database);
    left.prepare(Text::RecordingLeft);
    left.addBindValue(linkNumber);
    const bool stillThere = !left.exec() || !left.next() || left.value(0).toInt() > 0;
    Prompt::show(stillThere ? Text::NotDeleted : Text::Deleted);
    run(input);
    return true;
}
