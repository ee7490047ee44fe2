#include "data/vertical_config.h"

namespace {

using Option = VerticalConfig::Option;

QList<Option> optionsIn(const QString& accent,
                        std::initializer_list<std::initializer_list<const char*>> rows)
{
    QList<Option> options;
    for (const auto& row : rows) {
        const auto* cell = row.begin();
        options.append({QString::fromUtf8(cell[0]), QString::fromUtf8(cell[1]),
                        QString::fromUtf8(cell[2]), accent});
    }
    return options;
}

VerticalConfig makeBuiltIn()
{
    // The keys of the verticals' brand colours.
    const QString political = QStringLiteral("political");
    const QString poultry = QStringLiteral("poultry");
    const QString freestyle = QStringLiteral("freestyle");
    using Step = VerticalConfig::Step;
    const auto kind = VerticalConfig::StepType::choice;
    return VerticalConfig({
        {QStringLiteral("political"), QStringLiteral("Political"),
         QStringLiteral("Parties, individual politicians, and campaign teams"), political,
         Step{kind, QStringLiteral("role"), QStringLiteral("Which best describes you?"),
              QStringLiteral("We will tailor your workspace and intake accordingly."),
              optionsIn(political, {{"party", "Political party",
                                     "Organisation-wide workspace with multiple leaders"},
                                    {"politician", "Individual politician",
                                     "Personal workspace for your campaign and constituency"},
                                    {"agency", "Agency or campaign team",
                                     "Run workflows for the politicians you support"}})}},
        {QStringLiteral("poultry"), QStringLiteral("Poultry"),
         QStringLiteral("Layers, breeders, broilers, and integration units"), poultry,
         Step{kind, QStringLiteral("subtype"), QStringLiteral("What kind of poultry operation?"),
              std::nullopt,
              optionsIn(poultry,
                        {{"layer", "Layer farm", "Egg production"},
                         {"breeder", "Breeding farm", "Hatchery and breeding stock"},
                         {"broiler", "Broiler farm", "Meat production"},
                         {"integration", "Integration unit", "Multi-stage poultry operations"},
                         {"other", "Something else", "Tell us more during onboarding"}})}},
        {QStringLiteral("freestyle"), QStringLiteral("Let me figure it out"),
         QStringLiteral("Pick the modules that match what you need to solve"), freestyle,
         Step{kind, QStringLiteral("module"), QStringLiteral("What are you here to solve?"),
              std::nullopt,
              optionsIn(
                  freestyle,
                  {{"marketing", "Marketing operations", "Campaigns, content, and audience"},
                   {"branding", "Branding operations", "Brand voice and visual identity"},
                   {"financial_ops", "Financial operations", "Budgets, expenses, and reporting"},
                   {"team_mgmt", "Team management", "Roles, tasks, and collaboration"}})}},
    });
}

} // namespace

const VerticalConfig::Option* VerticalConfig::Step::option(const QString& id) const
{
    for (const Option& candidate : options) {
        if (candidate.id == id) {
            return &candidate;
        }
    }
    return nullptr;
}

const VerticalConfig& VerticalConfig::builtIn()
{
    static const VerticalConfig config = makeBuiltIn();
    return config;
}

VerticalConfig::VerticalConfig(QList<Vertical> verticals)
    : m_verticals(std::move(verticals))
{
}

const VerticalConfig::Vertical* VerticalConfig::vertical(const QString& id) const
{
    for (const Vertical& candidate : m_verticals) {
        if (candidate.id == id) {
            return &candidate;
        }
    }
    return nullptr;
}
