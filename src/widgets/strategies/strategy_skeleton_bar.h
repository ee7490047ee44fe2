#pragma once

#include <QWidget>

// One placeholder bar of a loading card: a rounded fill in the theme's shimmer tone. Without a
// width it takes what the layout gives.
class StrategySkeletonBar final : public QWidget {
    Q_OBJECT
public:
    explicit StrategySkeletonBar(int height, int width = 0, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
