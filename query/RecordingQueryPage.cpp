#include "query/RecordingQueryPage.h"

#include "platform/TextListModel.h"
#include "query/PlaybackBar.h"
#include "ui_RecordingQueryPage.h"
#include "widgets/GridView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>

RecordingQueryPage::RecordingQueryPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::RecordingQueryPage>())
{
    m_ui->setupUi(this);
    Ui::RecordingQueryPage& ui = *m_ui;

    // The box's items, which may be a number for every call, are kept as one list of texts.
    m_numberFilterItems = new TextListModel(ui.组合框2);
    // The texts are copied out first because setModel() below replaces the model that holds the
    // form's own items.
    TextList items;
    for (int i = 0; i < ui.组合框2->count(); ++i)
        items.append(ui.组合框2->itemText(i));
    m_numberFilterItems->setTexts(std::move(items));
    ui.组合框2->setModel(m_numberFilterItems);

    // A date picker opens on the present moment.
    const QDateTime now = QDateTime::currentDateTime();
    // Both boxes get the same instant, so a query on these values covers today from 00:00:00 to
    // 23:59:59: run() builds its range from the dates alone.
    ui.日期框1->setDateTime(now);
    ui.日期框2->setDateTime(now);
    setDateBoxFormat();

    connect(ui.位图按钮1退出, &QAbstractButton::clicked, this, &RecordingQueryPage::frontPageRequested);
    connect(ui.位图按钮1清单, &QAbstractButton::clicked, this, &RecordingQueryPage::exportRequested);
    connect(ui.位图按钮1打印, &QAbstractButton::clicked, this, &RecordingQueryPage::printRequested);
    connect(ui.位图按钮1记录, &QAbstractButton::clicked, this, [this] {
        QTableView* grid = m_ui->高级表格2;
        emit contactRecordRequested(grid->model(), grid->currentIndex().row());
    });

    connect(ui.选择框5, &QCheckBox::toggled, this, [this](bool ticked) {
        m_ui->编辑框2->setEnabled(ticked);
        if (ticked)
            m_ui->编辑框2->setFocus();
        else
            m_ui->编辑框2->clear();
    });
    // Unlike the notes box above, the bounds keep their text when the tick goes; input() still
    // carries them, but run() reads them only for the duration variants.
    connect(ui.选择框6通话时长, &QCheckBox::toggled, this, [this](bool ticked) {
        m_ui->编辑框3从->setEnabled(ticked);
        m_ui->编辑框4秒至->setEnabled(ticked);
    });

    // The spin boxes serve as bare spin buttons: each step moves the date a day and the box goes back
    // to 0, so it never runs into its limits.
    for (auto [spin, box] : {std::pair{ui.调节器1, ui.日期框1}, std::pair{ui.调节器2, ui.日期框2}}) {
        spin->setValue(0);
        connect(spin, &QSpinBox::valueChanged, this, [this, spin, box](int value) {
            {
                // Without the blocker the reset would emit valueChanged and enter this handler
                // again with 0. A value of 1 moves the date one day on, -1 one day back.
                const QSignalBlocker blocker(spin);
                spin->setValue(0);
            }
            stepDate(box, value);
        });
    }
}

// The playback bar goes before the widgets it filters.
RecordingQueryPage::~RecordingQueryPage() = default;

void RecordingQueryPage::attach(RecordingQuery& query, RecordingPlayback& playback,
                                std::function<int()> currentPage, std::function<void(int)> showPage)
{
    Ui::RecordingQueryPage& ui = *m_ui;
    m_query = &query;
    m_currentPage = std::move(currentPage);
    m_showPage = std::move(showPage);
    // QAbstractItemView::setModel() installs a new selection model, so whatever sets this view's
    // model has to come before the selectionChanged connection further down.
    new GridView(ui.高级表格2, &query.grid());
    query.setMeasuringView(ui.高级表格2);
    query.setShowQueryPage([this] { m_showPage(QueryPage); });

    connect(ui.位图按钮1查询, &QAbstractButton::clicked, this, [this] { runQuery(); });
    connect(ui.位图按钮1删除, &QAbstractButton::clicked, this, [this] { deleteSelectedRecording(); });
    connect(ui.位图按钮1记录修改, &QAbstractButton::clicked, this, [this] { editNote(); });

    // The index counts as well as the text: numberFilterChosen() turns index 0 into "%" and
    // ignores -1, which the box reports when it has no current item.
    connect(ui.组合框2, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_query->numberFilterChosen(index, m_ui->组合框2->currentText()); });
    connect(ui.组合框3方向, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_query->directionChosen(index); });
    connect(ui.组合框4类型, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_query->callTypeChosen(index); });

    // A selected cell, by mouse or keys; the current cell a view sets for itself on focus selects nothing.
    connect(ui.高级表格2->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                // selectionChanged also fires when cells are only deselected; the previous call
                // then stays selected.
                if (selected.isEmpty())
                    return;
                const int row = selected.indexes().constFirst().row();
                m_query->cellSelected(row);
                // With five calls, rows 1 to 5 pass; the header in row 0 and the totals in row 6
                // go out as empty strings.
                const bool call = m_query->isCallRow(row);
                emit recordingSelected(
                    call ? m_query->grid().text(row, RecordingQuery::LinkNumberColumn) : QString(),
                    call ? m_query->grid().text(row, RecordingQuery::TimeColumn) : QString());
            });

    PlaybackBarWidgets bar;
    bar.play = ui.播放按钮1;
    bar.pause = ui.暂停按钮1;
    bar.resume = ui.恢复按钮1;
    bar.stop = ui.停止按钮2;
    bar.save = ui.位图按钮1输出;
    bar.speaker = ui.打开喇叭选择框6;
    bar.loop = ui.循环播放选择框6;
    bar.volume = ui.编辑框3;
    bar.time = ui.时间标签42;
    m_playbackBar = std::make_unique<PlaybackBar>(playback, bar);
    connect(this, &RecordingQueryPage::recordingSelected, m_playbackBar.get(), &PlaybackBar::callSelected);
}

RecordingQuery::Input RecordingQueryPage::input() const
{
    RecordingQuery::Input input;
    input.start = m_ui->日期框1->dateTime();
    input.end = m_ui->日期框2->dateTime();
    input.notesFilter = m_ui->选择框5->isChecked();
    input.notesText = m_ui->编辑框2->text();
    input.durationFilter = m_ui->选择框6通话时长->isChecked();
    input.lowerBound = m_ui->编辑框3从->text();
    input.upperBound = m_ui->编辑框4秒至->text();
    input.contactLinkText = m_contactLinkText ? m_contactLinkText() : QString();
    return input;
}

RecordingQuery::Outcome RecordingQueryPage::runQuery()
{
    return focusOnRefusal(m_query->run(input()));
}

RecordingQuery::Outcome RecordingQueryPage::queryContactRecordings()
{
    // The contact statement leaves the dates out, yet run() still refuses a start after the end,
    // so the focus handling applies here too.
    return focusOnRefusal(m_query->queryContactRecordings(input()));
}

void RecordingQueryPage::pageShown(bool channelReported)
{
    setDateBoxFormat();
    if (!channelReported)
        return;
    focusOnRefusal(m_query->runForShownPage(input()));
}

RecordingQuery::Outcome RecordingQueryPage::focusOnRefusal(RecordingQuery::Outcome outcome)
{
    if (outcome == RecordingQuery::Outcome::Refused)
        m_ui->日期框1->setFocus();
    return outcome;
}

void RecordingQueryPage::setDateBoxFormat()
{
    // Chinese weekday names whatever the machine's locale.
    for (QDateTimeEdit* box : {m_ui->日期框1, m_ui->日期框2}) {
        box->setLocale(QLocale(QLocale::Chinese, QLocale::China));
        box->setDisplayFormat(DateBoxFormat);
    }
}

void RecordingQueryPage::fillNumberFilterList(std::optional<std::pair<TextList, TextList>> numbersRead)
{
    std::optional<TextList> items = m_query->numberFilterItems(std::move(numbersRead));
    if (!items)
        return;
    m_numberFilterItems->setTexts(std::move(*items));
    m_ui->组合框2->setCurrentIndex(0);
}

void RecordingQueryPage::resetCallFilters()
{
    // Index 0 means All in both boxes, and the change signals connected in attach() carry it to
    // the query state; setting an index a box already has emits nothing.
    m_ui->组合框3方向->setCurrentIndex(0);
    m_ui->组合框4类型->setCurrentIndex(0);
}

void RecordingQueryPage::stepDate(QDateTimeEdit* box, int days)
{
    box->setDateTime(box->dateTime().addDays(days));
}

void RecordingQueryPage::deleteSelectedRecording()
{
    // The snapshot serves the query that follows the deletion, which lists the calls again under
    // the page's present filters.
    m_query->deleteSelectedRecording(input());
}

void RecordingQueryPage::editNote()
{
    // callSelected() asks for a link number of 10 characters, so no edit is requested after the
    // header or totals row was selected.
    if (m_currentPage() == QueryPage && m_query->callSelected())
        emit noteEditRequested();
}
