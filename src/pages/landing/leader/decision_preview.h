#pragma once

#include "models/decision.h"
#include "theme/control_styles.h"
#include "theme/ui/decorated_tap_surface.h"

#include <QString>

// One standing rule in short on the leader profile page: its status and priority chips and a
// chevron, the description on one line, then "IF: " with the condition preview and "THEN: "
// with the action preview. A tap pushes "/decisions/<id>".
class DecisionPreview final : public DecoratedTapSurface {
    Q_OBJECT
public:
    static constexpr ColorRole kActiveGreen = &KeldTokens::toneSuccessStrong;
    static constexpr ColorRole kOtherOrange = &KeldTokens::toneWarning;
    static constexpr ColorRole kIfPurple = &KeldTokens::brandSecondary;
    static constexpr ColorRole kThenAccent = &KeldTokens::accent;

    explicit DecisionPreview(const Decision& decision, QWidget* parent = nullptr);

    [[nodiscard]] QString statusText() const { return m_status; }
    [[nodiscard]] QString priorityText() const { return m_priority; }

    // "Active", "Paused", "Completed", "Archived".
    [[nodiscard]] static QString statusLabel(DecisionStatus status);
    // "Low", "Medium", "High", "Urgent".
    [[nodiscard]] static QString priorityLabel(DecisionPriority priority);

private:
    QString m_status;
    QString m_priority;
};
