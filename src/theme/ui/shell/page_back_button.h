#pragma once

#include "state/page_back_rule.h"
#include "theme/ui/top_bar_icon_button.h"

#include <QString>

#include <functional>
#include <optional>

class NavigationHistory;

// The back control of a page top bar: a TopBarIconButton with the left arrow. A click takes the
// first step of pageBackStep(): the page's own callback; else popping an overlay route that
// stands on the shell page; else NavigationHistory::goBack() with two or more recorded
// locations; else popping the router; else going to the fallback route.
class PageBackButton final : public TopBarIconButton {
    Q_OBJECT
public:
    // What the button reads and drives of the application's navigation.
    struct Environment {
        NavigationHistory* history = nullptr;
        std::function<bool()> canPop;
        std::function<bool()> pop;
        std::function<void(const QString& location)> go;
    };

    // An empty `onBack` leaves the default steps.
    PageBackButton(std::function<void()> onBack, QString fallbackRoute, QWidget* parent = nullptr);

    [[nodiscard]] const QString& fallbackRoute() const { return m_fallbackRoute; }
    [[nodiscard]] bool hasOnBack() const { return bool(m_onBack); }

    // The step a click would take now.
    [[nodiscard]] PageBackStep nextStep() const;
    // Takes that step (what a click does).
    void goBack();

    // The navigation of the application: NavigationHistory::instance(), the router's pop over
    // the root and shell navigators around `context`, and NavigationSink for the fallback.
    [[nodiscard]] static Environment defaultEnvironment(const QWidget* context);
    // Tests only: replaces the default environment for every back button; nothing restores it.
    static void setEnvironmentOverride(std::optional<Environment> environment);

private:
    [[nodiscard]] Environment environment() const;
    [[nodiscard]] PageBackStep stepIn(const Environment& environment) const;

    std::function<void()> m_onBack;
    QString m_fallbackRoute;
};
