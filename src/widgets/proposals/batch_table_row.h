#pragma once

#include "widgets/proposals/batch_proposal_row.h"

#include <QList>
#include <QWidget>

#include <functional>

class ElegantToneChip;
class PaintedPressable;
class QGraphicsOpacityEffect;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// One row of a batch table: the title (with its tag chip), the subtitle and the platform marks
// on the left; at the right the chevron that unfolds the detail lines (only when there are
// some) and the keep chip ("Keep" in the success tone, "Drop" in the neutral tone). Tapping the
// chip runs the toggle action; the table then sets the new flag with setKept(). Striped rows
// carry a faint accent wash; a dropped row is drawn at 45 % opacity.
//
// The unfolded flag is the row's own, off at the start unless given; every change is reported
// to `onUnfoldedChanged` so that the table can draw the row unfolded again after a redraw.
class BatchTableRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kStripeOpacity = 0.04;
    static constexpr double kDetailStripedOpacity = 0.06;
    static constexpr double kDetailPlainOpacity = 0.02;
    static constexpr double kDroppedOpacity = 0.45;

    BatchTableRow(BatchProposalRow row, bool striped, bool kept, std::function<void()> onToggleKeep,
                  QWidget* parent = nullptr);

    [[nodiscard]] const BatchProposalRow& row() const { return m_row; }
    [[nodiscard]] bool isStriped() const { return m_striped; }
    void setKept(bool kept);
    [[nodiscard]] bool isKept() const { return m_kept; }
    // The chip's text: "Keep" or "Drop".
    [[nodiscard]] QString keepText() const;
    // 1 while kept, 0.45 while dropped.
    [[nodiscard]] double rowOpacity() const;

    [[nodiscard]] bool hasDetails() const { return !m_row.detailLines.isEmpty(); }
    // Does nothing for a row without detail lines.
    void setUnfolded(bool unfolded);
    [[nodiscard]] bool isUnfolded() const { return m_unfolded; }
    void setOnUnfoldedChanged(std::function<void(bool)> callback);

    // Null for a row without detail lines.
    [[nodiscard]] PaintedPressable* chevron() const { return m_chevron; }
    [[nodiscard]] PaintedPressable* keepButton() const { return m_keepButton; }
    // The shown platform marks, in order (the asset of each).
    [[nodiscard]] QStringList platformMarks() const { return m_platformAssets; }
    [[nodiscard]] QWidget* detailSection() const { return m_details; }
    // Rounds the row's washes at its top and / or bottom corners, for the first and last row
    // of a rounded block.
    void setRoundedEdges(bool top, bool bottom, double radius);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildContent();
    QWidget* buildPlatformMarks();
    void buildDetails();
    void refresh();
    // Paddings and the detail face at the zoom around the row.
    void applyMetrics();

    BatchProposalRow m_row;
    bool m_striped;
    bool m_kept;
    bool m_unfolded = false;
    std::function<void()> m_onToggleKeep;
    std::function<void(bool)> m_onUnfoldedChanged;
    PaintedPressable* m_chevron = nullptr;
    PaintedPressable* m_keepButton = nullptr;
    ElegantToneChip* m_keepChip = nullptr;
    QWidget* m_details = nullptr;
    QHBoxLayout* m_contentLine = nullptr;
    QVBoxLayout* m_detailLines = nullptr;
    QStringList m_platformAssets;
    QGraphicsOpacityEffect* m_fade = nullptr;
    bool m_roundTop = false;
    bool m_roundBottom = false;
    double m_radius = 0;
};
