#pragma once

#include "theme/keld_palette.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class PaintedPressable;
class QScrollArea;
class QVBoxLayout;

// The list picker's card content: the title (labelMedium at weight 600 in 16 × 12 of padding),
// a hairline, and the rows (12 × 8 of padding, 2 apart, in 4 of padding) that scroll once the
// card's height runs out. A selected row shows the check mark at its end and takes no taps;
// every other row emits chosen(index) when tapped or activated with Enter or Space. Up and Down
// move the focus between the rows.
class ElegantPickerList final : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kCheckColor = KeldPalette::green700;

    // `selected[i]` marks row i (missing entries are unselected).
    ElegantPickerList(const QString& title, const QStringList& labels, const QList<bool>& selected,
                      QWidget* parent = nullptr);

    [[nodiscard]] int rowCount() const { return int(m_rows.size()); }
    [[nodiscard]] QWidget* row(int index) const;
    [[nodiscard]] bool isRowSelected(int index) const;
    // Gives the focus to the first row that takes taps.
    void focusFirstRow();

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyMetrics();
    [[nodiscard]] int headerHeight() const;

    QString m_title;
    QStringList m_labels;
    QList<bool> m_selected;
    QList<PaintedPressable*> m_rows;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rowsBox = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QVBoxLayout* m_layout = nullptr;
};
