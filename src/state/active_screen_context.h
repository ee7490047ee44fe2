#pragma once

#include "models/screen_snapshot.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

// Holds the snapshot builder of the page in view, tagged with that page's router path, for the
// question asked from the floating composer. One per interface root; UI thread only.
class ActiveScreenContext final : public QObject {
    Q_OBJECT
public:
    using Builder = std::function<std::optional<ScreenSnapshot>()>;
    // The builder's identity is the pointer: a page keeps its own and passes the same one again.
    using BuilderPtr = std::shared_ptr<const Builder>;

    explicit ActiveScreenContext(QObject* parent = nullptr);

    // Stores builder and route; a null builder clears both (a route given with it is not
    // stored). The very builder already stored with the same route changes nothing and
    // notifies nobody.
    void setBuilder(BuilderPtr builder, std::optional<QString> route = std::nullopt);
    // Clears the builder only while it is still `own`, so a closing page never clears the
    // builder of a page that replaced it.
    void clearBuilder(const BuilderPtr& own);

    // Nothing without a builder, or when a route is stored and differs from path; otherwise
    // what the builder returns.
    [[nodiscard]] std::optional<ScreenSnapshot> snapshotForRoute(const QString& path) const;

    [[nodiscard]] const std::optional<QString>& route() const { return m_route; }

    // Drops a put-off notification; no changed() follows, whatever is set later.
    void dispose();

Q_SIGNALS:
    // After the change, from the event loop: several changes within one turn of the loop give
    // one signal.
    void changed();

private:
    void notifySafely();

    BuilderPtr m_builder;
    std::optional<QString> m_route;
    QTimer m_notifyTimer;
    bool m_disposed = false;
};
