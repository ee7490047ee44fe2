#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in a row from the left (or centred across the width) and starts a new run
// when the next item would not fit the width. Gaps are logical pixels scaled by the zoom around the
// layout's widget. Each item is given its size hint (capped at the width); within a run items sit
// at the top or centred across the run. Has a height for every width, so a parent layout gives it
// the rows it needs.
class WrapLayout final : public QLayout {
    Q_OBJECT
public:
    enum class RunAlignment { start, center };

    explicit WrapLayout(QWidget* parent = nullptr, double spacing = 8, double runSpacing = 8,
                        RunAlignment runAlignment = RunAlignment::start);
    ~WrapLayout() override;

    void setGaps(double spacing, double runSpacing);
    [[nodiscard]] double spacingLogical() const { return m_spacing; }
    [[nodiscard]] double runSpacingLogical() const { return m_runSpacing; }
    // Each run centred across the width instead of starting at the left.
    void setRunsCentered(bool centered);

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override { return int(m_items.size()); }
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    [[nodiscard]] QLayoutItem* takeAt(int index) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

    // The number of runs the items take at `width` (0 without visible items).
    [[nodiscard]] int runCount(int width) const;

private:
    // Places the items in `rect` when `apply`, and answers the height used and the run count.
    int doLayout(const QRect& rect, bool apply, int* runs = nullptr) const;
    [[nodiscard]] int gap() const;
    [[nodiscard]] int runGap() const;

    QList<QLayoutItem*> m_items;
    double m_spacing;
    double m_runSpacing;
    RunAlignment m_runAlignment;
    bool m_runsCentered = false;
};
