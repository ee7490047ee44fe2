#pragma once

#include "models/decision.h"
#include "theme/keld_palette.h"
#include "theme/ui/decorated_tap_surface.h"

#include <QString>

// One standing rule in short on the leader profile page: its status and priority chips and a
// chevron, the description on one line, then "IF: " with the condition preview and "THEN: "
// with the action preview. A tap pushes "/decisions/<id>".
class DecisionPreview final : public DecoratedTapSurface {
    Q_OBJECT
public:
    static constexpr QRgb kActiveGreen = KeldPalette::green700;
    static constexpr QRgb kOtherOrange = KeldPalette::amber600;
    static constexpr QRgb kIfPurple = KeldPalette::violet800;
    static constexpr QRgb kThenAccent = KeldPalette::terracotta500;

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
