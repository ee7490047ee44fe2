#pragma once

#include "models/json_object.h"
#include "models/message.h"
#include "theme/app_icons.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class PaintedPressable;
class LineIconView;
class QGraphicsOpacityEffect;
class QVariantAnimation;
class QVBoxLayout;

// The one-line bar that stands in for an interrupt once it is resolved: the outcome's icon and
// word ("Approved", "Declined", ...) and a chevron. A tap (or Enter / Space) unfolds the
// details under the label: who resolved it and when, what was answered, the entities created or
// changed with links to their pages, and the message text as a quote. Folding animates height
// and opacity over 180 ms (ease-out). Starts folded.
class ResolvedInterruptBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFoldMs = 180;

    enum class Tone { success, secondary, declined, warning };

    struct Outcome {
        QString label;
        AppIcon icon;
        Tone tone = Tone::secondary;
    };

    ResolvedInterruptBar(Message message, QString interruptStatus, QWidget* parent = nullptr);
    ~ResolvedInterruptBar() override;

    // By the metadata "resolutionKind" (its wire text); absent or unknown gives "Resolved".
    [[nodiscard]] static Outcome outcomeFor(const std::optional<QString>& resolutionKind);
    [[nodiscard]] static QColor toneColor(const QWidget* context, Tone tone);
    // "5 Mar 2026 at 3:07 PM" in local time; empty when the text is not an ISO-8601 date-time.
    [[nodiscard]] static QString formatDate(const QString& resolvedAt);
    // The italic line of what was answered (a question's choices, a draft's refinement note).
    [[nodiscard]] static std::optional<QString> detailLine(const JsonObject& metadata);
    // The rows of the entities the resolution created or changed, after a small gap; null for
    // payload kinds that show none or when the metadata lists no names and no ids.
    [[nodiscard]] static QWidget* buildPayloadKindDetail(const JsonObject& metadata,
                                                         QWidget* parent = nullptr);

    [[nodiscard]] const Outcome& outcome() const { return m_outcome; }
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded, bool animated = true);
    void toggle() { setExpanded(!m_expanded); }

    // The header row that takes the taps.
    [[nodiscard]] PaintedPressable* header() const { return m_header; }
    // The unfolded area (hidden while folded).
    [[nodiscard]] QWidget* details() const { return m_details; }

private:
    void buildDetails();
    void applyProgress(double progress);

    Message m_message;
    QString m_status;
    Outcome m_outcome;
    bool m_expanded = false;
    PaintedPressable* m_header = nullptr;
    LineIconView* m_chevron = nullptr;
    QWidget* m_details = nullptr;
    QVBoxLayout* m_detailLayout = nullptr;
    QGraphicsOpacityEffect* m_fade = nullptr;
    QVariantAnimation* m_fold = nullptr;
};
