#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

// A column of blocks, top to bottom and `spacing` apart, each as tall as it asks to be at the
// column's width. A block appended goes below the others, and the blocks above keep their
// geometry: a list that grows by pages costs each page its own block, where a box layout
// would first squeeze every row shown into the column's old height and then stretch them back.
// The blocks are placed again when the column's width changes and when a block asks for
// another height.
class AppendColumn final : public QWidget {
    Q_OBJECT
public:
    explicit AppendColumn(int spacing, QWidget* parent = nullptr);

    // Takes `block` over and places it below the others.
    void append(QWidget* block);
    [[nodiscard]] int count() const { return int(m_blocks.size()); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Measures every block at the column's width and moves or resizes those that changed; the
    // layouts above learn the new height.
    void place();

    int m_spacing;
    QList<QPointer<QWidget>> m_blocks;
    // The total height for the widths the layouts above have asked about.
    mutable QHash<int, int> m_totals;
    mutable QSize m_minimum;
};
