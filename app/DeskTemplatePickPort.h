#pragma once

#include "contacts/TemplatePickPort.h"

#include <QString>

#include <functional>

class MainWindow;

// Where the item-template window puts what it picks: the contacts page's two template fields, and the
// query page's query, run again after a call's notes changed.
class DeskTemplatePickPort : public TemplatePickPort
{
public:
    DeskTemplatePickPort(MainWindow& mainWindow, std::function<void()> runRecordingQuery);

    void pickIntoDoctor(const QString& text) override;
    void pickIntoDisease(const QString& text) override;
    void callNotesChanged() override;

private:
    MainWindow& m_mainWindow;
    std::function<void()> m_runRecordingQuery;
};
