#pragma once

#include "models/strategy_draft_payload_v1.h"
#include "widgets/chat/strategy_draft_ratification_card_v3.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTimer;
class QVBoxLayout;
class StyledTextLabel;
class TintedChoiceChip;

// "Strategy card — design sandbox": the strategy-draft ratification card filled with one of two
// built-in sample drafts, chosen with chips, and the sample's notes under it. Nothing is sent:
// the card's answers only show a short message at the bottom of the page.
class StrategyCardGalleryPage final : public QWidget {
    Q_OBJECT
public:
    struct Sample {
        QString label;
        StrategyDraftPayloadV1 draft;
        QString notes;
    };

    // The two samples, in order; built once.
    [[nodiscard]] static const QList<Sample>& samples();

    explicit StrategyCardGalleryPage(QWidget* parent = nullptr);

    [[nodiscard]] int selected() const { return m_selected; }
    void select(int index);
    [[nodiscard]] StrategyDraftRatificationCardV3* card() const { return m_card; }
    [[nodiscard]] const QList<TintedChoiceChip*>& chips() const { return m_chips; }
    // The message shown at the bottom, empty when none is.
    [[nodiscard]] QString message() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void showMessage(const QString& text);
    void placeMessage();

    int m_selected = 0;
    QVBoxLayout* m_content = nullptr;
    QList<TintedChoiceChip*> m_chips;
    QPointer<StrategyDraftRatificationCardV3> m_card;
    QPointer<QWidget> m_notes;
    QWidget* m_message = nullptr;
    StyledTextLabel* m_messageText = nullptr;
    QTimer* m_messageTimer = nullptr;
};
