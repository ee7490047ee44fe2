#pragma once

#include "state/dashboard/home_card_requests.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class DashboardConfigViewModel;
class QWidget;

// What the dashboard's edit surfaces (the card catalogue and the reorder sheet) read and where
// they report: the app-wide dashboard configuration and sources, set by the route builders of the
// pages that host them, and the caller's message line.
namespace DashboardEditing {

// The app-wide configuration (the root's holder); null until a home page has set it.
void setAppConfig(DashboardConfigViewModel* config);
[[nodiscard]] DashboardConfigViewModel* appConfig();

// The app's defaults of Options::registeredModules and Options::requests.
void setAppSources(std::function<QSet<QString>()> registeredModules,
                   std::shared_ptr<const HomeCardRequests> requests);

struct Options {
    // Default: appConfig().
    QPointer<DashboardConfigViewModel> config = {};
    // The caller page's short message (default: a toast over the caller's window).
    std::function<void(const QString& message)> showMessage = {};
    // The modules a card provider serves (default: the app's; none without).
    std::function<QSet<QString>()> registeredModules = {};
    // Fetches the card catalogue (default: the app's; the catalogue fails without).
    std::shared_ptr<const HomeCardRequests> requests = {};
};

// `options` with every empty member given its default for `context`.
[[nodiscard]] Options completed(Options options, QWidget* context);

} // namespace DashboardEditing
