#include "widgets/proposals/manuscript_edit_proposal_card.h"

#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/manuscript_change_row.h"

#include <QVBoxLayout>

namespace {

// One row per change, a faint divider between rows.
QWidget* changeList(const QList<ManuscriptChangeV1>& changes)
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("manuscriptChangeList"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < changes.size(); ++i) {
        if (i > 0) {
            column->addWidget(new ElegantDivider(QMarginsF(), 0.04));
        }
        column->addWidget(new ManuscriptChangeRow(changes.at(i)));
    }
    return list;
}

} // namespace

ManuscriptEditProposalCard::ManuscriptEditProposalCard(ManuscriptEditProposalPayloadV1 payload,
                                                       QWidget* parent)
    : QWidget(parent)
    , m_payload(std::move(payload))
{
    setObjectName(QStringLiteral("ManuscriptEditProposalCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    InteractiveProposalCard::Config config;
    config.heading =
        QStringLiteral("Update chapters in \"") + m_payload.documentTitle() + QStringLiteral("\"?");
    config.heardText = m_payload.summary().value_or(QString()).trimmed();
    const QList<ManuscriptChangeV1> changes = m_payload.changes();
    config.schema.append({QStringLiteral("changes"), changesLabel(changes.size()), QString(),
                          [changes](QWidget*) -> QWidget* { return changeList(changes); }});
    m_card = new InteractiveProposalCard(std::move(config), this);
    layout->addWidget(m_card);
}

QString ManuscriptEditProposalCard::changesLabel(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 change")
                      : QString::number(count) + QStringLiteral(" changes");
}
