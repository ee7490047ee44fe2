#pragma once

#include "models/session_context.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <functional>

class TeamContextViewModel;

// Sends a user who has just signed in (or just given consent) to the first page their session
// calls for, restoring the leader workspace they last acted in when it can. Navigation goes
// through NavigationSink and happens only while the calling page still exists. UI thread only.
class PostAuthNavigation final {
public:
    // The home route of the current layout ("/dashboard" expanded, "/unified-home" otherwise).
    using HomeRoute = std::function<QString()>;
    // The root installs the router's choice; an empty function restores the default, which
    // asks the width of the application's window (no window counts as expanded).
    static void setHomeRoute(HomeRoute route);
    [[nodiscard]] static QString homeRoute();

    // `page` is the page that asks; `team` the root's workspace holder, read without listening.
    // Fails with the workspace holder's errors (a refused or unsaved switch).
    static QCoro::Task<void> handlePostAuth(QPointer<QObject> page,
                                            QPointer<TeamContextViewModel> team,
                                            SessionContext context);

    PostAuthNavigation() = delete;

private:
    static QCoro::Task<void> operatorPath(QPointer<QObject> page,
                                          QPointer<TeamContextViewModel> team,
                                          SessionContext context);
    static QCoro::Task<void> singleMemberPath(QPointer<QObject> page,
                                              QPointer<TeamContextViewModel> team,
                                              SessionContext context);
    static QCoro::Task<void> multiMemberPath(QPointer<QObject> page,
                                             QPointer<TeamContextViewModel> team,
                                             SessionContext context);
    static void go(const QPointer<QObject>& page, const QString& location);
};
