#pragma once

#include <QWidget>

// The place kept for the reports of the user's own outreach campaigns (email, WhatsApp, SMS,
// in-app broadcasts): says that this reporting is on its way. Loads nothing.
class CampaignsAnalyticsPage final : public QWidget {
    Q_OBJECT
public:
    explicit CampaignsAnalyticsPage(QWidget* parent = nullptr);
};
