#pragma once

#include "models/goal_spec.h"
#include "widgets/proposals/proposal_card_host.h"
#include "widgets/proposals/proposal_field_schema.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

// What one goal proposal card holds for as long as its interrupt card lives: the spec as
// changed by the chips, the texts of its five fields and the editing flag. The card widget is
// built from it and may be built again at any time (a redraw of the interrupt card, a chip, the
// edit toggle) without losing anything typed. Interface thread only.
class GoalProposalCardState final : public ProposalItemState,
                                    public std::enable_shared_from_this<GoalProposalCardState> {
public:
    GoalProposalCardState(GoalSpec spec, std::optional<QString> existingGoalName);

    [[nodiscard]] const GoalSpec& editedSpec() const { return m_editedSpec; }
    [[nodiscard]] const std::optional<QString>& existingGoalName() const
    {
        return m_existingGoalName;
    }

    [[nodiscard]] QString nameText() const { return m_name; }
    [[nodiscard]] QString metricNameText() const { return m_metricName; }
    [[nodiscard]] QString metricUnitText() const { return m_metricUnit; }
    [[nodiscard]] QString targetValueText() const { return m_targetValue; }
    [[nodiscard]] QString targetDescriptionText() const { return m_targetDescription; }
    void setNameText(const QString& text) { m_name = text; }
    void setMetricNameText(const QString& text) { m_metricName = text; }
    void setMetricUnitText(const QString& text) { m_metricUnit = text; }
    void setTargetValueText(const QString& text) { m_targetValue = text; }
    void setTargetDescriptionText(const QString& text) { m_targetDescription = text; }

    // The chips' picks.
    void pickMetricDirection(GoalMetricDirection direction);
    void pickTargetKind(GoalTargetKind kind);
    void pickHorizonKind(GoalHorizonKind kind);

    // The spec as the user left it: the chips' picks and the trimmed field texts; an emptied
    // metric name, unit or description, and a value that does not read as a finite number,
    // keep the held values; an emptied name is sent empty.
    [[nodiscard]] GoalSpec composeEditedSpec() const;
    // True when the proposal changes a goal the user already has.
    [[nodiscard]] bool updatesExistingGoal() const;
    [[nodiscard]] QString heading() const;
    // The trimmed name while not editing; empty while editing.
    [[nodiscard]] QString heroTitle() const;

    [[nodiscard]] QString cardName() const override { return QStringLiteral("GoalProposalCard"); }
    // Heading, hero title, the field blocks and the update badge of a change to a goal.
    [[nodiscard]] InteractiveProposalCard::Config cardConfig(const std::function<void()>& rebuild,
                                                             QWidget* editToggle) override;

    // The four field blocks in display order (name, metric, target, horizon); the chip
    // callbacks change the state and then call `rebuild`.
    [[nodiscard]] QList<ProposalFieldSchema> buildSchema(std::function<void()> rebuild);

    // Read-mode summaries.
    [[nodiscard]] static QString metricSummary(const GoalSpec& spec);
    [[nodiscard]] static QString targetSummary(const GoalSpec& spec);
    [[nodiscard]] static QString horizonSummary(const GoalSpec& spec);
    // 1234567 → "1,234,567", -1200 → "-1,200", 2.5 → "2.5".
    [[nodiscard]] static QString formatNumberWithCommas(double value);
    // The shortest text that reads back as `value`, a whole number with ".0" (168 → "168.0").
    [[nodiscard]] static QString formatEditableNumber(double value);
    // "5 Mar 2026" in the date-time's own zone; "?" for none.
    [[nodiscard]] static QString formatDate(const std::optional<Timestamp>& time);
    // 1 → "Jan" … 12 → "Dec", clamped.
    [[nodiscard]] static QString monthName(int month);
    // From local midnight eight days ago until local midnight tomorrow (Clock time).
    [[nodiscard]] static bool isRecentOrToday(const std::optional<Timestamp>& time);

private:
    GoalSpec m_editedSpec;
    std::optional<QString> m_existingGoalName;
    QString m_name;
    QString m_metricName;
    QString m_metricUnit;
    QString m_targetValue;
    QString m_targetDescription;
};
