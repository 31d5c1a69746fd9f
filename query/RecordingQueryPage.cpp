#include "query/RecordingQueryPage.h"

#include "platform/GridView.h"
#include "platform/TextListModel.h"
#include "ui_MainWindow.h"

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

RecordingQueryPage::RecordingQueryPage(RecordingQuery& query, Ui::MainWindow& ui,
                                       std::function<int()> currentPage, std::function<void(int)> showPage)
    : m_query(query), m_ui(ui), m_currentPage(std::move(currentPage)), m_showPage(std::move(showPage)),
      m_contactLinkText([this] { return m_ui.关联编号标签43->text(); }),
      m_gridView(new GridView(ui.高级表格2, &query.grid())),
      m_numberFilterItems(new TextListModel(ui.组合框2))
{
    // The box's items, which may be a number for every call, are kept as one list of texts.
    TextList items;
    for (int i = 0; i < ui.组合框2->count(); ++i)
        items.append(ui.组合框2->itemText(i));
    m_numberFilterItems->setTexts(std::move(items));
    ui.组合框2->setModel(m_numberFilterItems);
    m_query.setMeasuringView(ui.高级表格2);
    m_query.setShowQueryPage([this] { m_showPage(QueryPage); });

    // A date picker opens on the present moment.
    const QDateTime now = QDateTime::currentDateTime();
    ui.日期框1->setDateTime(now);
    ui.日期框2->setDateTime(now);
    setDateBoxFormat();

    connect(ui.位图按钮1查询, &QAbstractButton::clicked, this, [this] { runQuery(); });
    connect(ui.位图按钮1删除, &QAbstractButton::clicked, this, [this] { deleteSelectedRecording(); });
    connect(ui.位图按钮1记录修改, &QAbstractButton::clicked, this, [this] { editNote(); });

    connect(ui.组合框2, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_query.numberFilterChosen(index, m_ui.组合框2->currentText()); });
    connect(ui.组合框3方向, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_query.directionChosen(index); });
    connect(ui.组合框4类型, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_query.callTypeChosen(index); });

    connect(ui.选择框5, &QCheckBox::toggled, this, [this](bool ticked) {
        m_ui.编辑框2->setEnabled(ticked);
        if (ticked)
            m_ui.编辑框2->setFocus();
        else
            m_ui.编辑框2->clear();
    });
    connect(ui.选择框6通话时长, &QCheckBox::toggled, this, [this](bool ticked) {
        m_ui.编辑框3从->setEnabled(ticked);
        m_ui.编辑框4秒至->setEnabled(ticked);
    });

    // The spin boxes serve as bare spin buttons: each step moves the date a day and the box goes back
    // to 0, so it never runs into its limits.
    for (auto [spin, box] : {std::pair{ui.调节器1, ui.日期框1}, std::pair{ui.调节器2, ui.日期框2}}) {
        spin->setValue(0);
        connect(spin, &QSpinBox::valueChanged, this, [this, spin, box](int value) {
            {
                const QSignalBlocker blocker(spin);
                spin->setValue(0);
            }
            stepDate(box, value);
        });
    }

    // A selected cell, by mouse or keys; the current cell a view sets for itself on focus selects nothing.
    connect(ui.高级表格2->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                if (selected.isEmpty())
                    return;
                const int row = selected.indexes().constFirst().row();
                m_query.cellSelected(row);
                const bool call = m_query.isCallRow(row);
                emit recordingSelected(
                    call ? m_query.grid().text(row, RecordingQuery::LinkNumberColumn) : QString(),
                    call ? m_query.grid().text(row, RecordingQuery::TimeColumn) : QString());
            });
}

RecordingQuery::Input RecordingQueryPage::input() const
{
    RecordingQuery::Input input;
    input.start = m_ui.日期框1->dateTime();
    input.end = m_ui.日期框2->dateTime();
    input.notesFilter = m_ui.选择框5->isChecked();
    input.notesText = m_ui.编辑框2->text();
    input.durationFilter = m_ui.选择框6通话时长->isChecked();
    input.lowerBound = m_ui.编辑框3从->text();
    input.upperBound = m_ui.编辑框4秒至->text();
    input.contactLinkText = m_contactLinkText();
    return input;
}

RecordingQuery::Outcome RecordingQueryPage::runQuery()
{
    const RecordingQuery::Outcome outcome = m_query.run(input());
    if (outcome == RecordingQuery::Outcome::Refused)
        m_ui.日期框1->setFocus();
    return outcome;
}

RecordingQuery::Outcome RecordingQueryPage::queryContactRecordings()
{
    const RecordingQuery::Outcome outcome = m_query.queryContactRecordings(input());
    if (outcome == RecordingQuery::Outcome::Refused)
        m_ui.日期框1->setFocus();
    return outcome;
}

void RecordingQueryPage::pageShown(bool channelReported)
{
    setDateBoxFormat();
    if (!channelReported)
        return;
    m_query.writeHeader();
    runQuery();
}

void RecordingQueryPage::setDateBoxFormat()
{
    // Chinese weekday names whatever the machine's locale.
    for (QDateTimeEdit* box : {m_ui.日期框1, m_ui.日期框2}) {
        box->setLocale(QLocale(QLocale::Chinese, QLocale::China));
        box->setDisplayFormat(DateBoxFormat);
    }
}

void RecordingQueryPage::fillNumberFilterList(std::optional<std::pair<TextList, TextList>> numbersRead)
{
    m_numberFilterItems->setTexts(m_query.numberFilterItems(std::move(numbersRead)));
    m_ui.组合框2->setCurrentIndex(0);
}

void RecordingQueryPage::stepDate(QDateTimeEdit* box, int days)
{
    box->setDateTime(box->dateTime().addDays(days));
}

void RecordingQueryPage::deleteSelectedRecording()
{
    m_query.deleteSelectedRecording(input());
}

void RecordingQueryPage::editNote()
{
    if (m_currentPage() == QueryPage && m_query.callSelected())
        emit noteEditRequested();
}
