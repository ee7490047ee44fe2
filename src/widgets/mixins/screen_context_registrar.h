#pragma once

#include "models/screen_snapshot.h"
#include "state/active_screen_context.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QWidget;
struct RouterState;

// Publishes a page's snapshot builder to the app-wide ActiveScreenContext for the path at which
// the page is shown. A page holds one as a member for its whole life (declare it last, so it is
// destroyed first and clears before the page's own members go).
//
// Registration happens once: after the current turn of the event loop, when the page has been
// built and shown, the registrar looks up the ActiveScreenContext and sets its builder with the
// path (no query, no fragment). The builder is not run then; ActiveScreenContext runs it on each
// request for that path, so every snapshot reflects the page at that moment. A page destroyed
// before that turn registers nothing. There is no registering again on rebuilds, loads or path
// changes.
//
// Destruction clears the registration only while the builder is still this page's own: a page
// opened above that registered since keeps its registration when the page below closes.
class ScreenContextRegistrar final {
public:
    using BuildScreenSnapshot = std::function<std::optional<ScreenSnapshot>()>;
    using Lookup = std::function<ActiveScreenContext*()>;

    // The root's ActiveScreenContext of `state` and its path. Without root providers nothing is
    // registered (a soft assert).
    ScreenContextRegistrar(QWidget* host, const RouterState& state, BuildScreenSnapshot build);
    // The context `lookup` gives at registration and `path` (its query or fragment dropped).
    ScreenContextRegistrar(QWidget* host, Lookup lookup, const QString& path,
                           BuildScreenSnapshot build);
    ~ScreenContextRegistrar();

    ScreenContextRegistrar(const ScreenContextRegistrar&) = delete;
    ScreenContextRegistrar& operator=(const ScreenContextRegistrar&) = delete;

    enum class Phase { notRegistered, registered, cleared };
    [[nodiscard]] Phase phase() const { return m_phase; }
    // The path registered (or to be registered).
    [[nodiscard]] const QString& route() const { return m_route; }
    // What the registered builder gives now (runs the host's operation).
    [[nodiscard]] std::optional<ScreenSnapshot> build() const;

    // The path part of a location: no query, no fragment.
    [[nodiscard]] static QString pathOf(const QString& location);

private:
    void registerNow();

    QPointer<QWidget> m_host;
    Lookup m_lookup;
    QString m_route;
    ActiveScreenContext::BuilderPtr m_builder;
    QPointer<ActiveScreenContext> m_context;
    Phase m_phase = Phase::notRegistered;
    // Receiver of the put-off registration: it dies with the registrar.
    std::unique_ptr<QObject> m_receiver;
};
