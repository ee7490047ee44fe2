#include "widgets/artifact_card_stack.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"
#include "widgets/chat/artifact_message_card.h"

#include <QBoxLayout>
#include <QPainter>

ArtifactCardStack::ArtifactCardStack(ArtifactPanelController* panel, QList<BoundArtifact> artifacts,
                                     QWidget* parent)
    : QWidget(parent)
    , m_rule(artifacts.size() > 1)
{
    setObjectName(QStringLiteral("ArtifactCardStack"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(m_rule ? ZoomScope::pxi(this, kRuleInset) + 1 : 0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, kGap));
    for (const BoundArtifact& artifact : artifacts) {
        auto* card = new ArtifactMessageCard(panel, artifact);
        column->addWidget(card);
        m_cards.append(card);
    }
    setVisible(!artifacts.isEmpty());
}

void ArtifactCardStack::paintEvent(QPaintEvent*)
{
    if (!m_rule) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, 1, height()), AppTheme::bdrHairline(this));
}
