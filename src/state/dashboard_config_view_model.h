#pragma once

#include <QObject>

// The home dashboard's layout configuration. Placeholder: starts empty until the dashboard work lands.
class DashboardConfigViewModel final : public QObject {
    Q_OBJECT
public:
    explicit DashboardConfigViewModel(QObject* parent = nullptr);

Q_SIGNALS:
    void changed();
};
