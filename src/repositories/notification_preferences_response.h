#pragma once

#include "models/notification_category_catalog_entry.h"
#include "models/notification_prefs.h"

#include <QList>

// The user's notification preferences and the catalogue of categories they may set.
struct NotificationPreferencesResponse final {
    NotificationPrefs prefs = {};
    QList<NotificationCategoryCatalogEntry> catalog = {};
};
