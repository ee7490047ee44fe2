#pragma once

#include <QList>
#include <QWidget>

// The cards of a template library in rows: two columns while the window is in the expanded
// layout (840 and wider), else one. Each card is (width − 16 × (columns − 1)) / columns wide,
// 16 apart in both directions; the cards of a row share the height of the tallest. Has a height
// for every width, so the list around it gives it the rows it needs.
class TemplateLibraryGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kGap = 16;

    // Takes the cards over; they keep their order.
    explicit TemplateLibraryGrid(const QList<QWidget*>& cards, QWidget* parent = nullptr);

    [[nodiscard]] int columnCount() const;
    [[nodiscard]] const QList<QWidget*>& cards() const { return m_cards; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Places the cards at `width` when `apply`; answers the height they take.
    int arrange(int width, bool apply) const;

    QList<QWidget*> m_cards;
};
