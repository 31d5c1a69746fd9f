/*
 * Forwards picked template texts to the contacts page and has the recording query run again
 * through a callback.
 */
#include "app/DeskTemplatePickPort.h"

#include "app/MainWindow.h"
#include "contacts/ContactsPage.h"

DeskTemplatePickPort::DeskTemplatePickPort(MainWindow& mainWindow, std::function<void()> runRecordingQuery)
    : m_mainWindow(mainWindow), m_runRecordingQuery(std::move(runRecordingQuery))
{
}

void DeskTemplatePickPort::pickIntoDoctor(const QString& text)
{
    m_mainWindow.contactsPage().setAppointmentDoctor(text);
}

void DeskTemplatePickPort::pickIntoDisease(const QString& text)
{
    m_mainWindow.contactsPage().setDisease(text);
}

void DeskTemplatePickPort::callNotesChanged()
{
    // Called without a check for an empty function, which would throw, so the constructor needs a
    // real callable.
    m_runRecordingQuery();
}
