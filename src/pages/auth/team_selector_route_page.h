#pragma once

#include "models/session_context.h"
#include "state/router_state.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class QStackedLayout;

// The page of "/team-selector". Fetches the session context once, showing a centred progress
// indicator meanwhile; a user who owns no workspace then gets the team selector. Without a
// context (none arrived or the fetch failed) and for the owner of a workspace the progress
// stays and, after the frame, `goHome` runs if the page still exists.
class TeamSelectorRoutePage final : public QWidget {
    Q_OBJECT
public:
    using Fetch = std::function<QCoro::Task<std::optional<SessionContext>>()>;

    TeamSelectorRoutePage(RouterState state, Fetch fetch, std::function<void()> goHome,
                          QWidget* parent = nullptr);

    // The team selector once it shows, else null.
    [[nodiscard]] QWidget* selector() const { return m_selector; }

private:
    QCoro::Task<void> load(Fetch fetch);
    void goHomeAfterFrame();

    RouterState m_state;
    std::function<void()> m_goHome;
    QStackedLayout* m_stack = nullptr;
    QPointer<QWidget> m_selector;
};
