#pragma once

#include "models/reasoning_digest.h"

#include <QString>
#include <QWidget>

#include <optional>

class IndeterminateSpinner;

// The small mark of a step or source: a thin progress ring (10 × 10, muted at 50 %) while it
// runs, an empty 10 × 10 space once the turn has settled, a cross ("error") or a check.
class ReasoningStatusGlyph final : public QWidget {
    Q_OBJECT
public:
    ReasoningStatusGlyph(std::optional<QString> status, bool settled, QWidget* parent = nullptr);

    [[nodiscard]] ReasoningDigest::Glyph glyph() const { return m_glyph; }
    [[nodiscard]] bool showsSpinner() const { return m_spinner != nullptr; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReasoningDigest::Glyph m_glyph;
    IndeterminateSpinner* m_spinner = nullptr;
};
