#include "state/onboarding/onboarding_lab_controller.h"

#include "data/onboarding_lab_fixtures/onboarding_demo_seeds.h"
#include "data/persona_catalogue.h"
#include "services/engines/simulated_onboarding_phases.h"
#include "services/engines/simulated_onboarding_routes.h"
#include "services/net/onboarding_http_override.h"

using namespace Qt::Literals::StringLiterals;

namespace {

std::span<const WalkerPhaseDef> labFlowPhases(bool newFlow)
{
    return newFlow ? newFlowWalkerPhases() : classicWalkerPhases();
}

} // namespace

OnboardingLabController::OnboardingLabController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_in(std::move(inputs))
    , m_persona(&onboardingPersonaRoles().front())
{
    if (!m_in.startDemonstration) {
        m_in.startDemonstration = [](std::optional<QString> profession, bool newFlow, int at) {
            SimulatedOnboardingDemo::start(std::move(profession), newFlow, at);
        };
    }
    if (!m_in.endDemonstration) {
        m_in.endDemonstration = [] { OnboardingHttpOverride::clear(); };
    }
    m_in.endDemonstration();
}

OnboardingLabController::~OnboardingLabController()
{
    if (!m_launched) {
        m_in.endDemonstration();
    }
}

QString OnboardingLabController::personaPillText() const
{
    return m_persona->label;
}

QString OnboardingLabController::stepPillText() const
{
    const auto phases = labFlowPhases(m_newFlow);
    if (m_stepIndex <= 0 || m_stepIndex >= int(phases.size())) {
        return u"From the beginning"_s;
    }
    return phases[std::size_t(m_stepIndex)].title;
}

QList<OnboardingLabController::PersonaEntry> OnboardingLabController::personaEntries() const
{
    QList<PersonaEntry> entries;
    for (const PersonaRole& role : onboardingPersonaRoles()) {
        QString label = role.label;
        if (findOnboardingLabFixtureBuilder(QString(role.professionType))) {
            label += u" (detailed example)"_s;
        }
        entries.append({label, role.icon, role.id == m_persona->id});
    }
    return entries;
}

QList<OnboardingLabController::StepEntry> OnboardingLabController::stepEntries() const
{
    QList<StepEntry> entries;
    int position = 0;
    for (const WalkerPhaseDef& phase : labFlowPhases(m_newFlow)) {
        entries.append({QString(phase.title), position == m_stepIndex});
        ++position;
    }
    return entries;
}

int OnboardingLabController::jumpPhaseIndex() const
{
    const bool business = isBusinessPersona(QString(m_persona->professionType));
    const auto phases = labFlowPhases(m_newFlow);
    int hidden = 0;
    for (int i = 0; i < m_stepIndex && i < int(phases.size()); ++i) {
        if (phases[std::size_t(i)].businessOnly && !business) {
            ++hidden;
        }
    }
    return m_stepIndex - hidden;
}

void OnboardingLabController::choosePersona(int index)
{
    const auto roles = onboardingPersonaRoles();
    if (index < 0 || index >= int(roles.size())) {
        return;
    }
    m_persona = &roles[std::size_t(index)];
    Q_EMIT changed();
}

void OnboardingLabController::chooseStep(int index)
{
    if (index < 0 || index >= int(labFlowPhases(m_newFlow).size())) {
        return;
    }
    m_stepIndex = index;
    Q_EMIT changed();
}

void OnboardingLabController::setNewFlow(bool on)
{
    m_newFlow = on;
    m_stepIndex = 0;
    Q_EMIT changed();
}

void OnboardingLabController::start()
{
    m_in.startDemonstration(std::nullopt, m_newFlow, 0);
    m_launched = true;
    if (m_in.go) {
        m_in.go(u"/onboarding/welcome"_s);
    }
}

void OnboardingLabController::jump()
{
    m_in.startDemonstration(QString(m_persona->professionType), m_newFlow, jumpPhaseIndex());
    m_launched = true;
    if (m_in.go) {
        m_in.go(u"/onboarding/walker"_s);
    }
}
