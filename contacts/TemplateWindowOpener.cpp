/*
 * Builds a new window for each opening and hands it to the injected modal runner, while m_picks
 * carries the last choice from one opening to the next. The two form-field pickers store their
 * mode before opening, and openForEditing() reads that mode back to choose its target. A
 * call-notes opening leaves the mode alone, so later editing still picks into the same form field.
 */
#include "contacts/TemplateWindowOpener.h"

#include "contacts/ItemTemplateWindow.h"

namespace {
const QString kDoctorMode = QStringLiteral("1");
const QString kDiseaseMode = QStringLiteral("2");
constexpr int kLinkNumberLength = 10;
} // namespace

TemplateWindowOpener::TemplateWindowOpener(QSqlDatabase database, TemplatePickPort& port,
                                           std::function<int(QDialog&)> runModal,
                                           std::function<void()> unitsSaved, QWidget* parent)
    : m_database(std::move(database)), m_port(port), m_runModal(std::move(runModal)),
      m_unitsSaved(std::move(unitsSaved)), m_parent(parent)
{
}

void TemplateWindowOpener::openForEditing()
{
    if (m_picks.pickerMode == kDoctorMode)
        open(TemplatePickTarget::Doctor);
    else if (m_picks.pickerMode == kDiseaseMode)
        open(TemplatePickTarget::Disease);
    else
        open(TemplatePickTarget::None);
}

void TemplateWindowOpener::pickDoctor()
{
    m_picks.pickerMode = kDoctorMode;
    open(TemplatePickTarget::Doctor);
}

void TemplateWindowOpener::pickDisease()
{
    m_picks.pickerMode = kDiseaseMode;
    open(TemplatePickTarget::Disease);
}

void TemplateWindowOpener::pickCallNotes(const QString& linkNumber)
{
    if (linkNumber.size() != kLinkNumberLength)
        return;
    open(TemplatePickTarget::CallNotes, linkNumber);
}

void TemplateWindowOpener::open(TemplatePickTarget target, const QString& linkNumber)
{
    // The window is a local object, so runModal must not return before the modal loop has ended.
    ItemTemplateWindow window(m_database, m_port, m_picks, target, linkNumber, m_unitsSaved, m_parent);
    m_runModal(window);
}
