#pragma once

#include "models/screen_snapshot_module.h"

#include <QList>
#include <QWidget>

class ElegantBulletRow;
class InkTapSurface;
class LineIconView;
class StyledTextLabel;

// One module of a screen snapshot: its title (bold, 13 px) with "  ·  " and the item count in
// smaller secondary type, then bullet lines in 12.5-pixel type: the summary, then the first
// three preview titles. With more titles an expand toggle ("Show N more" / "Hide N more", with a
// chevron down or up) reveals the rest after it. Starts collapsed.
class SnapshotModuleSection final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShown = 3;

    explicit SnapshotModuleSection(ScreenSnapshotModule module, QWidget* parent = nullptr);

    // "  ·  1 item", "  ·  0 items".
    [[nodiscard]] static QString countText(qint64 itemCount);

    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    // Null without hidden lines.
    [[nodiscard]] InkTapSurface* expandToggle() const { return m_toggle; }
    [[nodiscard]] QString expandToggleText() const;
    // The heading: the title and the count text.
    [[nodiscard]] QString headingText() const;
    // The bullet lines shown now, in order (the toggle stands between the third title and the
    // fourth).
    [[nodiscard]] QStringList shownLines() const;

private:
    [[nodiscard]] ElegantBulletRow* bullet(const QString& text) const;
    void updateToggle();

    ScreenSnapshotModule m_module;
    StyledTextLabel* m_title = nullptr;
    StyledTextLabel* m_count = nullptr;
    QList<ElegantBulletRow*> m_rows;
    QList<ElegantBulletRow*> m_hidden;
    InkTapSurface* m_toggle = nullptr;
    StyledTextLabel* m_toggleLabel = nullptr;
    LineIconView* m_toggleChevron = nullptr;
    bool m_expanded = false;
};
