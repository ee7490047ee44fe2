#include "state/dashboard_config_view_model.h"

DashboardConfigViewModel::DashboardConfigViewModel(QObject* parent) : QObject(parent) {}
