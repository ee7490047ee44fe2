#pragma once

#include "models/screen_snapshot_module.h"

#include <QList>
#include <QWidget>

class ElegantBulletRow;
class InkTapSurface;
class StyledTextLabel;

// One module of a screen snapshot: its title in bold with "  ·  " and the item count, then
// bullet lines (the summary, then the first three preview lines). With more preview lines an
// expand toggle ("Show N more" / "Hide N more") reveals the rest. Starts collapsed.
class SnapshotModuleSection final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShown = 3;

    explicit SnapshotModuleSection(ScreenSnapshotModule module, QWidget* parent = nullptr);

    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    // Null without hidden lines.
    [[nodiscard]] InkTapSurface* expandToggle() const { return m_toggle; }
    // The bullet lines shown now, in order.
    [[nodiscard]] QStringList shownLines() const;

private:
    ScreenSnapshotModule m_module;
    QList<ElegantBulletRow*> m_hidden;
    QList<ElegantBulletRow*> m_rows;
    InkTapSurface* m_toggle = nullptr;
    StyledTextLabel* m_toggleLabel = nullptr;
    QWidget* m_toggleChevron = nullptr;
    bool m_expanded = false;
};
