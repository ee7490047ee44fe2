#include "theme/ui/shell/page_back_button.h"

#include "state/navigation_history.h"
#include "state/navigation_sink.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/shell_navigator.h"

#include <QPointer>

namespace {

std::optional<PageBackButton::Environment>& environmentOverride()
{
    static std::optional<PageBackButton::Environment> value;
    return value;
}

// The outermost navigator around `context` (the root navigator), or null.
RouterNavigator* rootNavigatorOf(const QWidget* context)
{
    RouterNavigator* navigator = context ? RouterNavigator::nearestOf(context) : nullptr;
    while (navigator && navigator->parentWidget()) {
        RouterNavigator* outer = RouterNavigator::nearestOf(navigator->parentWidget());
        if (!outer || outer == navigator) {
            break;
        }
        navigator = outer;
    }
    return navigator;
}

// The router's own order: the shell navigator while the shell page is on top of the root
// navigator, else the root navigator.
RouterNavigator* navigatorToPop(const QWidget* context)
{
    RouterNavigator* shell = ShellNavigatorKey::currentNavigator();
    RouterNavigator* root = rootNavigatorOf(context);
    if (!root && shell) {
        root = rootNavigatorOf(shell);
    }
    if (shell && root && root != shell) {
        QWidget* top = root->topWidget();
        if (top && (top == shell || top->isAncestorOf(shell)) && shell->canPop()) {
            return shell;
        }
    }
    return root && root->canPop() ? root : nullptr;
}

} // namespace

PageBackButton::PageBackButton(std::function<void()> onBack, QString fallbackRoute, QWidget* parent)
    : TopBarIconButton(AppIcons::arrowLeft, tr("Back"), {}, parent)
    , m_onBack(std::move(onBack))
    , m_fallbackRoute(std::move(fallbackRoute))
{
    setObjectName(QStringLiteral("PageBackButton"));
    setPressedCallback([this] { goBack(); });
}

PageBackButton::Environment PageBackButton::defaultEnvironment(const QWidget* context)
{
    QPointer<const QWidget> guard(context);
    Environment environment;
    environment.history = &NavigationHistory::instance();
    environment.canPop = [guard] { return navigatorToPop(guard.data()) != nullptr; };
    environment.pop = [guard] {
        RouterNavigator* navigator = navigatorToPop(guard.data());
        return navigator && navigator->pop();
    };
    environment.go = [](const QString& location) { NavigationSink::instance().go(location); };
    return environment;
}

void PageBackButton::setEnvironmentOverride(std::optional<Environment> environment)
{
    environmentOverride() = std::move(environment);
}

PageBackButton::Environment PageBackButton::environment() const
{
    return environmentOverride() ? *environmentOverride() : defaultEnvironment(this);
}

PageBackStep PageBackButton::stepIn(const Environment& environment) const
{
    PageBackFacts facts;
    facts.hasOnBack = bool(m_onBack);
    if (!facts.hasOnBack) {
        facts.canPop = environment.canPop && environment.canPop();
        if (environment.history) {
            facts.overlayOnTop = environment.history->hasOverlayOnTop();
            facts.recordedLocations = static_cast<int>(environment.history->locations().size());
        }
    }
    return pageBackStep(facts);
}

PageBackStep PageBackButton::nextStep() const
{
    return stepIn(environment());
}

void PageBackButton::goBack()
{
    // Copies first: every step may delete this button with its page.
    const Environment env = environment();
    const PageBackStep step = stepIn(env);
    switch (step) {
    case PageBackStep::custom: {
        const auto onBack = m_onBack;
        onBack();
        return;
    }
    case PageBackStep::popOverlay:
    case PageBackStep::pop:
        if (env.pop) {
            env.pop();
        }
        return;
    case PageBackStep::historyBack:
        env.history->goBack();
        return;
    case PageBackStep::fallback: {
        const QString target = m_fallbackRoute;
        if (env.go) {
            env.go(target);
        }
        return;
    }
    }
}
