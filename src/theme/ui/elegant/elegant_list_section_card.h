#pragma once

#include "theme/text_style.h"
#include "theme/ui/elegant/elegant_list_row.h"

#include <QList>
#include <QString>
#include <QWidget>

class ElegantListRowTile;
class StyledTextLabel;

// A titled group of navigation rows: the title as given (12, weight 500, letter spacing 1.0;
// callers pass upper-case words such as "ACCOUNT") with 4 of padding left and 12 below, then an
// ElegantCard (no padding, standard elevation, radius 6) holding the rows in order with a divider
// (black at 0.04, 16 in from either side) between neighbours and none after the last.
class ElegantListSectionCard final : public QWidget {
    Q_OBJECT
public:
    ElegantListSectionCard(const QString& title, const QList<ElegantListRow>& rows,
                           QWidget* parent = nullptr);

    [[nodiscard]] QList<ElegantListRowTile*> tiles() const { return m_tiles; }
    [[nodiscard]] int dividerCount() const { return m_dividers; }

private:
    QList<ElegantListRowTile*> m_tiles;
    int m_dividers = 0;
};
