#pragma once

#include <QWidget>

// The competitors block of the profile pages, titled "WHO ARE YOUR COMPETITORS?". Until the
// competitor list arrives it shows the title over an empty card. Built without arguments.
class CompetitorsSection final : public QWidget {
    Q_OBJECT
public:
    explicit CompetitorsSection(QWidget* parent = nullptr);
};
