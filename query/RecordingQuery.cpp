#include "query/RecordingQuery.h"

#include "core/GridTotals.h"
#include "core/QueryState.h"
#include "core/Selection.h"
#include "platform/Prompt.h"
#include "widgets/GridColumnFit.h"

#include <QSqlError>
#include <QWidget>

#include <vector>

namespace {

namespace Text {
const QString All = QStringLiteral("ALL");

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

// A bound given as a whole number of seconds.
bool readBound(const QString& text, qlonglong& bound)
{
    bool ok = false;
    bound = text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

RecordingQuery::RecordingQuery(QSqlDatabase database, QueryState& state, Selection& selection)
    : m_calls(std::move(database)), m_state(state), m_selection(selection)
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
    CallStore::RecordingFilter filter;
    qlonglong lower = 0;
    qlonglong upper = 0;
    const bool durationUsed = variant == Variant::Duration || variant == Variant::Both;
    const bool boundsRead =
        !durationUsed || (readBound(input.lowerBound, lower) && readBound(input.upperBound, upper));

    if (variant == Variant::Contact) {
        filter.contactLink = input.contactLinkText.trimmed();
    } else {
        filter.from = m_state.queryStartTime;
        filter.to = endOfDay;
        filter.number = m_state.phoneFilter;
        if (variant == Variant::Notes || variant == Variant::Both)
            filter.notes = input.notesText;
        if (durationUsed)
            filter.seconds = {lower, upper};
        if (m_state.direction == QueryState::Direction::Dialled)
            filter.numbers = CallStore::RecordingFilter::Numbers::DialledOnly;
        else if (m_state.direction == QueryState::Direction::Incoming)
            filter.numbers = CallStore::RecordingFilter::Numbers::IncomingOnly;
        if (m_state.callType == QueryState::CallType::Incoming)
            filter.callKind = Text::Inbound;
        else if (m_state.callType == QueryState::CallType::Outgoing)
            filter.callKind = Text::Outbound;
    }

    if (variant == Variant::Contact && m_showQueryPage)
        m_showQueryPage();
    m_state.contactRecordingsQueryFlag.clear();
    if (!boundsRead)
        return Outcome::NotRun;

    m_lastFilter = filter;
    // One reset for the fill, the totals, the colours, the labels and the widths together.
    Grid::BulkUpdate bulk(m_grid);
    if (list(filter))
        return Outcome::Listed;
    m_readFailure.readFailed(m_loader.sqlError());
    // A read that fails after its first row (a damaged page) has taken the memory of the grid's cells:
    // the listing the grid showed, when it was another, is read again in their place.
    if (m_grid.rows() == 0 && m_listedFilter && *m_listedFilter != filter)
        list(*m_listedFilter);
    return Outcome::NotRun;
}

bool RecordingQuery::list(const CallStore::RecordingFilter& filter)
{
    if (!m_calls.fillRecordings(filter, m_loader, m_grid)) {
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
    m_listedFilter = filter;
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
    if (m_calls.keepsUtf8()) {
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
    for (const bool dialled : {true, false}) {
        QSqlError error;
        if (!m_calls.appendOrderedNumbers(dialled, items, error)) {
            m_readFailure.readFailed(error);
            return std::nullopt;
        }
    }
    return items;
}

// The non-empty dialled and callers' numbers of every call into `numbers`; none when a value is not a
// text (SQLite orders those apart). False when the read failed (told).
bool RecordingQuery::readNumbers(std::optional<std::pair<TextList, TextList>>& numbers)
{
    numbers.emplace();
    QSqlError error;
    switch (m_calls.readNumbers(numbers->first, numbers->second, error)) {
    case CallStore::NumbersRead::Read:
        return true;
    case CallStore::NumbersRead::NotTexts:
        numbers.reset();
        return true;
    case CallStore::NumbersRead::Failed:
        break;
    }
    numbers.reset();
    m_readFailure.readFailed(error);
    return false;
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

    if (const QSqlError error = m_calls.deleteRecording(linkNumber); error.isValid()) {
        Prompt::show(Text::DeleteFailed + linkNumber + QStringLiteral("  ") + error.text(),
                     Text::DeleteFailedTitle);
        return false;
    }
    Prompt::show(m_calls.mayHaveRecording(linkNumber) ? Text::NotDeleted : Text::Deleted);
    run(input);
    return true;
}
