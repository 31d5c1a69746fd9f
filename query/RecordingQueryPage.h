#pragma once

#include "query/RecordingQuery.h"

#include <QObject>

#include <functional>

class GridView;
class TextListModel;
class QDateTimeEdit;
namespace Ui {
class MainWindow;
}

// Wires the controls of page 录音查询 to the recording query: the grid 高级表格2 shows the query's grid,
// 查询 runs it, the filter boxes set the filters when their selection changes, the check boxes enable
// their edit boxes, the spin buttons move their date box a day, 删除 deletes the selected recording and
// 记录修改 asks for the note editor. The page's tab is reached through the two functions, so that showing
// it raises the main window's page change.
class RecordingQueryPage : public QObject
{
    Q_OBJECT

public:
    static constexpr int QueryPage = 2;
    static inline const QString DateBoxFormat = QStringLiteral("yyyy-MM-dd HH:mm dddd");

    RecordingQueryPage(RecordingQuery& query, Ui::MainWindow& ui, std::function<int()> currentPage,
                       std::function<void(int)> showPage);

    // The grid of 高级表格2, for the export and the report.
    Grid& grid() { return m_query.grid(); }
    RecordingQuery& query() { return m_query; }

    // The contact form's link number for the contact query; by default the caption of 关联编号标签43.
    void setContactLinkText(std::function<QString()> text) { m_contactLinkText = std::move(text); }

    // 查询, and every refresh of the page (after a note was changed, after 删除).
    RecordingQuery::Outcome runQuery();
    // 调取电话录音 and 语音 of the contact form: the calls of the contact's link number.
    RecordingQuery::Outcome queryContactRecordings();
    // The page was shown: the date boxes get their format and Chinese weekday names; with a box that
    // reported channels the header is written and the query runs (without, the caller says so).
    void pageShown(bool channelReported);
    void setDateBoxFormat();
    // Start-up: fills 组合框2 with "ALL" and the stored numbers and selects "ALL" (the numbers as
    // RecordingQuery::numberFilterItems takes them).
    void fillNumberFilterList(std::optional<std::pair<TextList, TextList>> numbersRead = std::nullopt);

    // What the page's controls hold for the query.
    RecordingQuery::Input input() const;

signals:
    // A call of the grid was selected (linkNumber empty: a row that is no call).
    void recordingSelected(const QString& linkNumber, const QString& timeText);
    // 记录修改 with a selected call on this page: the item-template window edits its note.
    void noteEditRequested();

private:
    void stepDate(QDateTimeEdit* box, int days);
    void deleteSelectedRecording();
    void editNote();

    RecordingQuery& m_query;
    Ui::MainWindow& m_ui;
    std::function<int()> m_currentPage;
    std::function<void(int)> m_showPage;
    std::function<QString()> m_contactLinkText;
    GridView* m_gridView;
    TextListModel* m_numberFilterItems; // owned by the box
};
