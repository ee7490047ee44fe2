#include "theme/ui/shell/onboarding_skip_action.h"

#include "repositories/onboarding_repository.h"
#include "services/net/onboarding_http_override.h"
#include "state/navigation_context.h"
#include "state/navigation_sink.h"
#include "state/role_based_navigation.h"
#include "theme/app_icons.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"

#include <QPointer>

#include <chrono>
#include <exception>

OnboardingSkipAction::OnboardingSkipAction(QWidget* parent)
    : TopBarIconButton(AppIcons::moreHorizontal, tr("Onboarding options"), {}, parent)
{
    setObjectName(QStringLiteral("OnboardingSkipAction"));
    setPressedCallback([this] {
        if (!m_busy) {
            showMenu();
        }
    });
}

ElegantPopupHandle OnboardingSkipAction::showMenu()
{
    const auto item = [](const char* value, const QString& label, const AppIcon& icon) {
        ElegantPopupItem entry;
        entry.value = QString::fromLatin1(value);
        entry.label = label;
        entry.icon = icon;
        return entry;
    };
    const QList<ElegantPopupItem> items{
        item("skip_now", tr("Skip for now"), AppIcons::arrowRight),
        item("dont_show", tr("Don't show again"), AppIcons::eye),
        item("finished", tr("I finished this already"), AppIcons::checkCircle),
    };

    ElegantPopupOptions options;
    options.menuWidth = kMenuWidth;
    options.align = PopupAlign::end;
    return showElegantPopup(
        this, items,
        [self = QPointer<OnboardingSkipAction>(this)](const QVariant& value) {
            if (!self) {
                return;
            }
            const QString chosen = value.toString();
            if (chosen == QLatin1String("skip_now")) {
                self->skipForNow();
            } else if (chosen == QLatin1String("dont_show")) {
                AsyncErrors::detach(self->completeAndLeave(QStringLiteral("user_skipped")));
            } else if (chosen == QLatin1String("finished")) {
                AsyncErrors::detach(self->completeAndLeave(QStringLiteral("user_already_done")));
            }
        },
        options);
}

void OnboardingSkipAction::setBusy(bool busy)
{
    m_busy = busy;
    setEnabled(!busy);
}

void OnboardingSkipAction::leave()
{
    OnboardingHttpOverride::clear();
    NavigationContext context;
    context.windowWidth = WidgetResponsive::windowWidth(this);
    context.owner = this;
    // Replaces the location only while the window is still shown.
    if (window()->isVisible()) {
        NavigationSink::instance().go(RoleBasedNavigation::homeForBreakpoint(context));
    }
}

void OnboardingSkipAction::skipForNow()
{
    leave();
}

QCoro::Task<void> OnboardingSkipAction::completeAndLeave(QString reason)
{
    if (m_busy) {
        co_return;
    }
    // During a demonstration the account's onboarding is not the user's to complete here: the
    // demonstration only ends, and nothing is sent.
    if (OnboardingHttpOverride::isActive()) {
        leave();
        co_return;
    }
    setBusy(true);
    QPointer<OnboardingSkipAction> self(this);
    OnboardingRepository repository(OnboardingHttpOverride::clientOrShared());
    bool failed = false;
    try {
        co_await repository.completeOnboarding(std::move(reason));
    } catch (const std::exception&) {
        failed = true;
    }
    if (!self) {
        co_return;
    }
    if (failed) {
        self->setBusy(false);
        if (self->window()->isVisible()) {
            showToast(self.data(), tr("Could not update onboarding. Please try again."), {},
                      ToastVariant::error, std::chrono::seconds(4), {});
        }
        co_return;
    }
    self->leave();
}
