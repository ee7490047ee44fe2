#pragma once

#include "models/decision.h"
#include "theme/ui/decorated_tap_surface.h"

#include <QString>

// One standing rule in short on the leader profile page: its status and priority chips and a
// chevron, the description on one line, then "IF: " with the condition preview and "THEN: "
// with the action preview. A tap pushes "/decisions/<id>".
class DecisionPreview final : public DecoratedTapSurface {
    Q_OBJECT
public:
    static constexpr QRgb kActiveGreen = 0xFF0F7B0F;
    static constexpr QRgb kOtherOrange = 0xFFCA5D00;
    static constexpr QRgb kIfPurple = 0xFF6A3D94;
    static constexpr QRgb kThenAccent = 0xFFD97548;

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
