#pragma once

#include <QList>
#include <QWidget>

class ElegantStatTile;

// Stat tiles side by side, each an equal share of the width, 8 apart (no gap at the ends).
class ElegantStatsRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kGap = 8;

    // Takes ownership of the tiles.
    explicit ElegantStatsRow(const QList<ElegantStatTile*>& tiles, QWidget* parent = nullptr);

    [[nodiscard]] QList<ElegantStatTile*> tiles() const { return m_tiles; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QList<ElegantStatTile*> m_tiles;
};
