#pragma once

#include "theme/ui/decorated_tap_surface.h"

#include <QString>

class StyledTextLabel;

// A task's status as a small pill: the status label in its tone, on the tone at 0.1 with a
// 0.5 border at 0.22, radius 6, and an optional trailing widget (the task cards pass a chevron
// where the pill opens a status menu). The tones are adapted to dark as the accents are, and the
// label's colour reads at 4.5:1 at least on the fill over a card or a page. Takes no input itself.
class TaskStatusPill final : public DecoratedTapSurface {
    Q_OBJECT
public:
    // Takes ownership of `trailing` (may be null).
    explicit TaskStatusPill(QString status, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    [[nodiscard]] const QString& status() const { return m_status; }
    [[nodiscard]] QString label() const;
    // The label's colour: the status tone resolved against the theme around `context`, made
    // readable on the pill's fill.
    [[nodiscard]] static QColor toneOf(const QString& status, const QWidget* context);
    [[nodiscard]] QColor tone() const { return toneOf(m_status, this); }

private:
    QString m_status;
    StyledTextLabel* m_label = nullptr;
};
