#pragma once

#include "database/CallStore.h"
#include "database/GridLoader.h"
#include "database/ReadFailureNotice.h"
#include "platform/Grid.h"
#include "platform/TextList.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <utility>

struct QueryState;
struct Selection;
class QWidget;

// The recording query of page 录音查询: the calls of a date range with their recordings, filtered by
// number, direction, type, notes and duration, newest first, numbered, with a totals row of the
// durations. Calls without a dialled number are red, calls without a recording grey. The filters of the
// combo boxes live in QueryState and change only when their box's selection changes; the values the
// page holds at query time come in as Input. Every value from the page reaches SQL as a bound parameter.
// A read that fails is told over the grid's window; the grid keeps the listing it showed (read again
// where the failure took the grid's memory, after the first row) and the filter keeps its items.
class RecordingQuery
{
public:
    enum Column
    {
        RowNumberColumn = 0,
        DialledNumberColumn = 3,
        CallerNumberColumn = 4,
        TimeColumn = 6,
        DurationColumn = 7,
        RecordingColumn = 9,
        LinkNumberColumn = 10,
        NotesColumn = 11,
        ColumnCount = 12,
    };

    enum class Variant
    {
        Plain,
        Notes,
        Duration,
        Both,
        Contact,
    };

    enum class Outcome
    {
        Listed,  // the grid shows the result
        Refused, // the start lies after the end: said so, nothing else changed
        NotRun,  // the statement could not run (a duration bound that is no whole number) or its read
                 // failed (told): grid unchanged
    };

    // What the page holds when the query runs.
    struct Input
    {
        QDateTime start;             // 日期框1
        QDateTime end;               // 日期框2
        bool notesFilter = false;    // 选择框5
        QString notesText;           // 编辑框2
        bool durationFilter = false; // 选择框6通话时长
        QString lowerBound;          // 编辑框3从
        QString upperBound;          // 编辑框4秒至
        QString contactLinkText;     // the link number the contact form shows (关联编号标签43)
    };

    RecordingQuery(QSqlDatabase database, QueryState& state, Selection& selection);

    Grid& grid() { return m_grid; }
    const Grid& grid() const { return m_grid; }
    void setMeasuringView(const QWidget* view) { m_measuringView = view; }
    // The contact query shows page 录音查询 before its statement runs; the page's own preparation may
    // run a query of its own in there.
    void setShowQueryPage(std::function<void()> show) { m_showQueryPage = std::move(show); }
    // Runs before a recording is deleted, so that the box is not playing it.
    void setStopPlayback(std::function<void()> stop) { m_stopPlayback = std::move(stop); }

    // The query of 查询 (and of everything that refreshes the page).
    Outcome run(const Input& input);
    // Page 录音查询 was shown: its query runs, and the header is written and fitted even when it does
    // not list.
    Outcome runForShownPage(const Input& input);
    // The calls of the contact's link number, of every date (调取电话录音, 语音).
    Outcome queryContactRecordings(const Input& input);
    // Which statement the state and the page choose.
    Variant variantFor(const Input& input) const;

    // The 11 labels over the columns, and every column fitted.
    void writeHeader();

    // The items of the number filter box: "ALL", the dialled numbers, then the callers' numbers, each
    // list sorted and without repeats. The numbers are read in one pass over the calls, unless the
    // caller has them from a whole read of the calls at hand (non-empty texts, as SQLite keeps them).
    // None when the numbers could not be read (told).
    std::optional<TextList>
    numberFilterItems(std::optional<std::pair<TextList, TextList>> numbersRead = std::nullopt);
    // The start-up check has told the operator that the call table is damaged: the reads of this
    // request say nothing more.
    void damageToldAtStart() { m_readFailure.toldElsewhere(); }
    // Selection changes of the filter boxes.
    void numberFilterChosen(int index, const QString& text);
    void directionChosen(int index);
    void callTypeChosen(int index);

    int callRows() const { return m_callRows; }
    bool isCallRow(int row) const { return row >= 1 && row <= m_callRows; }
    // A cell of `row` was selected: that call becomes the selection; the header and totals select none.
    void cellSelected(int row);
    // A call is selected when its link number has the 10 characters every link number has.
    bool callSelected() const;

    // 删除: the selected call's recording row goes; the call row stays and shows grey after the query
    // that follows. Nothing happens without a selected call. Returns true when the statement ran.
    bool deleteSelectedRecording(const Input& input);

    // What the last query asked the call tables for.
    const CallStore::RecordingFilter& lastFilter() const { return m_lastFilter; }

    // "yyyy-MM-dd 00:00:00" and "yyyy-MM-dd  23:59:59" (two blanks) of the two dates.
    static QString rangeStartText(const QDate& date);
    static QString rangeEndText(const QDate& date);

private:
    // Lists the calls the filter finds with their colours and totals, inside the caller's bulk update
    // of the grid; false when they could not be read.
    bool list(const CallStore::RecordingFilter& filter);
    bool readNumbers(std::optional<std::pair<TextList, TextList>>& numbers);

    CallStore m_calls;
    QueryState& m_state;
    Selection& m_selection;
    Grid m_grid;
    GridLoader m_loader;
    ReadFailureNotice m_readFailure{ReadFailureNotice::Repeat::OncePerRequest};
    const QWidget* m_measuringView = nullptr;
    std::function<void()> m_showQueryPage;
    std::function<void()> m_stopPlayback;
    int m_callRows = 0;
    CallStore::RecordingFilter m_lastFilter;
    // What the grid lists.
    std::optional<CallStore::RecordingFilter> m_listedFilter;
};
