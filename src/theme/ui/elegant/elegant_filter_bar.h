#pragma once

#include <QWidget>

// A bordered band around a row of filter controls: padding 12, bgSecondary, a 0.5 border in
// bdrHairline, radius 8.
class ElegantFilterBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kPadding = 12;
    static constexpr double kRadius = 8;

    // Takes `child` over (may be null and set later).
    explicit ElegantFilterBar(QWidget* child = nullptr, QWidget* parent = nullptr);

    // Replaces the child; the previous one is deleted.
    void setChild(QWidget* child);
    [[nodiscard]] QWidget* child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyPadding();

    QWidget* m_child = nullptr;
};
