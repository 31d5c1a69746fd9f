#include "calls/CallRoad.h"

#include "box/PhoneBox.h"
#include "calls/OrphanRecordingRecovery.h"
#include "core/CallState.h"

CallRoad::CallRoad(Deps deps)
    : m_database(deps.database), m_state(deps.state), m_settings(deps.settings), m_log(deps.log),
      m_linkNumbers(deps.database, deps.state, [clock = deps.clock] { return clock().date(); }),
      m_writer(deps.database)
{
    m_finisher = std::make_unique<CallFinisher>(deps.state, deps.facts, deps.settings, deps.log, deps.box,
                                                m_writer, std::move(deps.callStored), deps.clock);
    m_dispatcher = std::make_unique<DeviceEventDispatcher>(deps.state, deps.facts, deps.settings, deps.log,
                                                           deps.box, deps.windows, m_linkNumbers, *m_finisher,
                                                           std::move(deps.frame), deps.clock);
    QObject::connect(&deps.box, &PhoneBox::deviceEvent, m_dispatcher.get(), &DeviceEventDispatcher::dispatch);
}

CallRoad::~CallRoad() = default;

void CallRoad::markLineIdle()
{
    m_state.lineStatus = CallState::Idle;
}

void CallRoad::storeCallInProgress()
{
    m_finisher->finishOpenRecordings(m_dispatcher->lastEventTime());
}

int CallRoad::recoverUnstoredRecordings()
{
    return OrphanRecordingRecovery(m_database, m_writer, m_settings, m_log).run();
}
