#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class ElegantCard;
class LineIconView;
class SurfaceMetaLine;

// One thing the assistant can watch, as a tappable card: a checked or empty box (accent or
// txtSecondary), the title, the subtitle and the meta line of the facts and the cadence; 8 of
// space below. It shows `selected`; the caller flips it in `onTap` (and calls setSelected).
class TrackingSurfaceTile final : public QWidget {
    Q_OBJECT
public:
    TrackingSurfaceTile(const QString& title, const QString& subtitle, bool selected,
                        std::function<void()> onTap, const QStringList& meta,
                        const QString& cadence, QWidget* parent = nullptr);

    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] ElegantCard* card() const { return m_card; }
    [[nodiscard]] LineIconView* checkIcon() const { return m_icon; }
    [[nodiscard]] SurfaceMetaLine* metaLine() const { return m_meta; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();
    void applySelection();

    QString m_title;
    bool m_selected;
    ElegantCard* m_card = nullptr;
    LineIconView* m_icon = nullptr;
    SurfaceMetaLine* m_meta = nullptr;
};
