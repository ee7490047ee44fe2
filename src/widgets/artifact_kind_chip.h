#pragma once

#include "theme/app_icons.h"

#include <QString>
#include <QWidget>

// The square kind glyph of an artifact card: 34 × 34, corner radius 9, the accent at 12 % with
// the kind's glyph centred at 16 in the accent.
class ArtifactKindChip final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSide = 34;
    static constexpr double kRadius = 9;
    static constexpr double kGlyph = 16;
    static constexpr QRgb kFill = 0x1FD97548;

    explicit ArtifactKindChip(const QString& kind, QWidget* parent = nullptr);

    [[nodiscard]] const AppIcon& icon() const { return m_icon; }
    // The glyph of a document kind, compared in lower case; a generic file for anything unknown.
    [[nodiscard]] static AppIcon iconForKind(const QString& kind);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppIcon m_icon;
};
