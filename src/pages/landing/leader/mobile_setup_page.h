#pragma once

#include "models/user.h"
#include "state/navigation_context.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

// The narrow layout's setup column: who is signed in, then every section of the setup menu with
// the tracked sources that have input streams, each row with its live count. Rebuilds on every
// notification of MenuCountsBus.
class MobileSetupPage final : public QWidget {
    Q_OBJECT
public:
    // The signed-in user (the route builder's; empty: no identity card).
    using UserSource = std::function<std::optional<User>()>;

    explicit MobileSetupPage(NavigationContext navigation, UserSource user = {},
                             QWidget* parent = nullptr);

    // The content column, rebuilt on every change.
    [[nodiscard]] QWidget* content() const { return m_content; }
    // The name the identity card shows: the trimmed name when not blank, else the e-mail.
    [[nodiscard]] static QString shownName(const User& user);

private:
    void rebuild();
    [[nodiscard]] QWidget* buildIdentityCard(const User& user) const;

    NavigationContext m_navigation;
    UserSource m_user;
    QScrollArea* m_scroll = nullptr;
    QPointer<QWidget> m_content;
};
