#pragma once

#include "platform/Prompt.h"

#include <QList>
#include <QStringList>

// Installed for its lifetime in place of the message boxes: records every request and answers with
// the queued answers (then with `defaultAnswer`). Messages told without waiting are recorded among the
// requests as well, and their texts once more in `told`.
class PromptRecorder final : public Prompt
{
public:
    PromptRecorder() { m_previous = Prompt::install(this); }
    ~PromptRecorder() override { Prompt::install(m_previous); }

    Answer ask(const Request& request, QWidget*) override
    {
        requests.append(request);
        if (!answers.isEmpty())
            return answers.takeFirst();
        return defaultAnswer;
    }

    void tellWithoutWaiting(const Request& request, QWidget*) override
    {
        requests.append(request);
        told.append(request.text);
    }

    QStringList texts() const
    {
        QStringList list;
        for (const Request& r : requests)
            list.append(r.text);
        return list;
    }
    void clear()
    {
        requests.clear();
        told.clear();
    }

    QList<Request> requests;
    QStringList told;
    QList<Answer> answers;
    Answer defaultAnswer = Answer::Ok;

private:
    Prompt* m_previous = nullptr;
};
