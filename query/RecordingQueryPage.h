#pragma once

#include "query/RecordingQuery.h"

#include <QWidget>

#include <functional>
#include <memory>

class GridView;
class PlaybackBar;
class QAbstractItemModel;
class TextListModel;
class QDateTimeEdit;
class RecordingPlayback;
namespace Ui {
class RecordingQueryPage;
}

// Page 录音查询, wired to the recording query and the playback by attach(): the grid 高级表格2 shows the
// query's grid, 查询 runs it, the filter boxes set the filters when their selection changes, 删除 deletes
// the selected recording, 记录修改 asks for the note editor and the playback bar plays the selected call.
// The check boxes enable their edit boxes and the spin buttons move their date box a day from the start.
// The page's tab is reached through the two functions, so that showing it raises the main window's page
// change.
class RecordingQueryPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int QueryPage = 2;
    static inline const QString DateBoxFormat = QStringLiteral("yyyy-MM-dd HH:mm dddd");

    explicit RecordingQueryPage(QWidget* parent = nullptr);
    ~RecordingQueryPage() override;

    void attach(RecordingQuery& query, RecordingPlayback& playback, std::function<int()> currentPage,
                std::function<void(int)> showPage);

    // The grid of 高级表格2, for the export and the report.
    Grid& grid() { return m_query->grid(); }
    RecordingQuery& query() { return *m_query; }
    PlaybackBar& playbackBar() { return *m_playbackBar; }

    // The contact form's link number for the contact query.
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
    // RecordingQuery::numberFilterItems takes them). Numbers that cannot be read leave the box as it was.
    void fillNumberFilterList(std::optional<std::pair<TextList, TextList>> numbersRead = std::nullopt);
    // Start-up: 方向 and 类型 back to "ALL".
    void resetCallFilters();

    // What the page's controls hold for the query.
    RecordingQuery::Input input() const;

signals:
    // A call of the grid was selected (linkNumber empty: a row that is no call).
    void recordingSelected(const QString& linkNumber, const QString& timeText);
    // 记录修改 with a selected call on this page: the item-template window edits its note.
    void noteEditRequested();
    void frontPageRequested(); // 位图按钮1退出
    void exportRequested();    // 位图按钮1清单: the grid into a workbook
    void printRequested();     // 位图按钮1打印
    // 位图按钮1记录: the caller of the call in `row` of the grid into the contacts.
    void contactRecordRequested(const QAbstractItemModel* grid, int row);

private:
    // A refused query puts the cursor in the start date, the box to mend.
    RecordingQuery::Outcome focusOnRefusal(RecordingQuery::Outcome outcome);
    void stepDate(QDateTimeEdit* box, int days);
    void deleteSelectedRecording();
    void editNote();

    std::unique_ptr<Ui::RecordingQueryPage> m_ui;
    RecordingQuery* m_query = nullptr;
    std::function<int()> m_currentPage;
    std::function<void(int)> m_showPage;
    std::function<QString()> m_contactLinkText;
    std::unique_ptr<PlaybackBar> m_playbackBar;
    TextListModel* m_numberFilterItems = nullptr; // owned by the box
};
