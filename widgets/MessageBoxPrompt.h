#pragma once

#include "platform/Prompt.h"

#include <QList>
#include <QPointer>

class QMessageBox;

// The desk's messages as Qt message boxes: the program installs one at start (Prompt::install), so that
// the folders without windows show their messages through the Prompt interface alone.
class MessageBoxPrompt final : public Prompt
{
public:
    Answer ask(const Request& request, QWidget* parent) override;
    // The box is shown without a modal loop of its own; the same text already open is raised instead.
    void tellWithoutWaiting(const Request& request, QWidget* parent) override;

private:
    QList<QPointer<QMessageBox>> m_shown;
};
