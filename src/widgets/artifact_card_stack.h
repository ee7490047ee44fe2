#pragma once

#include "models/bound_artifact.h"

#include <QList>
#include <QWidget>

class ArtifactPanelController;
class ArtifactMessageCard;

// The artifact cards under an assistant message: none, nothing; one, its card alone; several,
// a column of their cards in order, full width and 8 apart, set 12 in from a hairline rule on
// the left.
class ArtifactCardStack final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kGap = 8;
    static constexpr double kRuleInset = 12;

    ArtifactCardStack(ArtifactPanelController* panel, QList<BoundArtifact> artifacts,
                      QWidget* parent = nullptr);

    [[nodiscard]] QList<ArtifactMessageCard*> cards() const { return m_cards; }
    [[nodiscard]] bool hasRule() const { return m_rule; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ArtifactMessageCard*> m_cards;
    bool m_rule = false;
};
