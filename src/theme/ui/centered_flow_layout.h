#pragma once

#include <QLayout>
#include <QList>

// A wrapping row: items left to right at their size hints, a new run when the next item does not
// fit, each run centred across the width and its items centred vertically in the run. Spacing
// (horizontal, and between runs) in logical pixels at the zoom of the parent widget.
class CenteredFlowLayout final : public QLayout {
public:
    explicit CenteredFlowLayout(QWidget* parent = nullptr, double spacing = 4,
                                double runSpacing = 4);
    ~CenteredFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override { return int(m_items.size()); }
    [[nodiscard]] QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;

private:
    int arrange(const QRect& rect, bool apply) const;
    [[nodiscard]] int hSpace() const;
    [[nodiscard]] int vSpace() const;

    QList<QLayoutItem*> m_items;
    double m_spacing;
    double m_runSpacing;
};
