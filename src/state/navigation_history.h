#pragma once

#include "state/shell_depth_observer.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

class LocationRouter;

// The locations the user visited (oldest first, at most 50), with the shell depth each was
// shown at, behind the page top bar's back button. One instance for the run; UI thread only.
class NavigationHistory final {
public:
    static constexpr int kMaxEntries = 50;

    [[nodiscard]] static NavigationHistory& instance();
    // The observer registered on the shell navigator.
    [[nodiscard]] static ShellDepthObserver& shellDepthObserver();

    // Forgets any earlier router and its entries, then records the router's current location
    // and every later one.
    void attach(LocationRouter* router);

    [[nodiscard]] std::optional<QString> previousLocation() const;
    // Goes (not pushes) to previousLocation(); nothing without a router or a previous location.
    void goBack();
    // Something is stacked on the shell navigator over the page of the newest entry.
    [[nodiscard]] bool hasOverlayOnTop();

    // The locations, oldest first (diagnostics and tests).
    [[nodiscard]] QStringList locations() const;
    [[nodiscard]] bool isGoingBack() const { return m_goingBack; }
    // The newest entry's stamped depth; nothing before the stamp.
    [[nodiscard]] std::optional<int> currentShellDepth() const;

    // True when the location's path (its query aside) is "/login", "/switching", "/onboarding",
    // "/collect-email" or lies below one of them ("/login/x", not "/onboarding-lab").
    [[nodiscard]] static bool isReset(const QString& location);

    NavigationHistory(const NavigationHistory&) = delete;
    NavigationHistory& operator=(const NavigationHistory&) = delete;

    // An empty history, not attached, reading `observer` (the instance reads
    // shellDepthObserver()). Tests make their own.
    explicit NavigationHistory(ShellDepthObserver& observer);
    ~NavigationHistory();

private:
    struct Entry {
        QString location;
        std::optional<int> shellDepth;
        std::uint64_t serial = 0;
    };

    void detach();
    void onRouteChanged();
    void record(const QString& location);
    void stampCurrent();

    std::deque<Entry> m_entries;
    bool m_goingBack = false;
    QPointer<LocationRouter> m_router;
    QMetaObject::Connection m_connection;
    std::uint64_t m_nextSerial = 1;
    ShellDepthObserver& m_observer;
    // Receiver of the put-off stamps: they die with the history.
    std::unique_ptr<QObject> m_stampContext;
};
