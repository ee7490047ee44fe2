#include "widgets/proposals/project_proposal_card_state.h"

#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/wrap_layout.h"
#include "utils/project_date_format.h"
#include "widgets/proposals/project_member_chip.h"
#include "widgets/proposals/proposal_card_support.h"
#include "widgets/proposals/proposal_text_field.h"
#include "widgets/proposals/read_only_value.h"
#include "widgets/proposals/supporting_value.h"

#include <QObject>
#include <QVBoxLayout>

ProjectProposalCardState::ProjectProposalCardState(ProjectProposalPayloadV1 item)
    : m_item(std::move(item))
    , m_name(m_item.spec().name())
{
}

ProjectProposalSpec ProjectProposalCardState::composeEditedSpec() const
{
    return m_item.spec().copyWith(m_name.trimmed());
}

QString ProjectProposalCardState::heroTitle() const
{
    return isEditing() ? QString() : m_name.trimmed();
}

QList<ProposalFieldSchema> ProjectProposalCardState::buildSchema()
{
    QList<ProposalFieldSchema> schema;
    const ProjectProposalSpec& spec = m_item.spec();
    if (isEditing()) {
        const std::weak_ptr<ProjectProposalCardState> weak = weak_from_this();
        schema.append({QStringLiteral("name"), QStringLiteral("Name"),
                       QStringLiteral("What to call this project."),
                       [weak, text = m_name](QWidget*) -> QWidget* {
                           return ProposalCardSupport::boundField(
                               weak, text, QStringLiteral("e.g. \"Q3 website refresh\""), {},
                               &ProjectProposalCardState::setNameText,
                               QStringLiteral("Project name"));
                       }});
    }
    const QString brief = spec.brief().value_or(QString());
    if (!brief.trimmed().isEmpty()) {
        schema.append({QStringLiteral("brief"), QStringLiteral("What it is"), QString(),
                       [brief](QWidget*) -> QWidget* { return new SupportingValue(brief); }});
    }
    const QString targetDate = spec.targetDate().value_or(QString());
    if (!targetDate.trimmed().isEmpty()) {
        schema.append({QStringLiteral("targetDate"), QStringLiteral("Target date"), QString(),
                       [targetDate](QWidget*) -> QWidget* {
                           return new ReadOnlyValue(formatProjectDate(targetDate));
                       }});
    }
    const QList<ProjectProposalMemberLink> members = spec.initialMemberLinks();
    if (!members.isEmpty()) {
        schema.append({QStringLiteral("members"), QStringLiteral("Starting with"), QString(),
                       [members](QWidget*) -> QWidget* {
                           auto* list = new QWidget;
                           list->setObjectName(QStringLiteral("projectMemberChipList"));
                           auto* wrap = new WrapLayout(list, 6, 6);
                           wrap->setContentsMargins(0, 0, 0, 0);
                           for (const ProjectProposalMemberLink& link : members) {
                               wrap->addWidget(new ProjectMemberChip(link));
                           }
                           return list;
                       }});
    }
    return schema;
}

namespace {

// "I'd like to clarify" over one bullet per open question, or null without any.
QWidget* projectClarifySection(const QList<ProjectProposalAmbiguity>& ambiguities)
{
    if (ambiguities.isEmpty()) {
        return nullptr;
    }
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("projectClarify"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ElegantSectionLabel(QStringLiteral("I'd like to clarify")));
    column->addWidget(new ScaledGap(6));
    for (const ProjectProposalAmbiguity& ambiguity : ambiguities) {
        column->addWidget(new ElegantBulletRow(ambiguity.question()));
        column->addWidget(new ScaledGap(6));
    }
    return section;
}

} // namespace

InteractiveProposalCard::Config ProjectProposalCardState::cardConfig(const std::function<void()>&,
                                                                     QWidget* editToggle)
{
    InteractiveProposalCard::Config config;
    config.heading = QStringLiteral("Here's a project I'd set up for you");
    config.heroTitle = heroTitle();
    if (isEditing()) {
        config.heardText = m_item.reasoning().value_or(QString());
    }
    config.schema = buildSchema();
    config.afterFields = projectClarifySection(m_item.ambiguities());
    config.headingTrailing = editToggle;
    return config;
}
