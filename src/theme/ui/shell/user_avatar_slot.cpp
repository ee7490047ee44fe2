#include "theme/ui/shell/user_avatar_slot.h"

#include "services/app_wide/service_locator.h"
#include "services/rest/auth/auth_service.h"
#include "state/navigation_sink.h"
#include "theme/app_theme.h"
#include "theme/text_style.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/account_menu_card.h"
#include "theme/ui/shell/right_tooltip.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/modal_presence.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>
#include <exception>

namespace {

QString trimmedOrEmpty(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}
} // namespace

UserAvatarSlot::UserAvatarSlot(QWidget* parent)
    : UserAvatarSlot(Environment{}, parent)
{
}

UserAvatarSlot::UserAvatarSlot(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_environment(std::move(environment))
    , m_button(new PaintedPressable(
          [this](QPainter& painter, const PaintedPressable*) { paintButton(painter); }))
    , m_tooltip(new RightTooltip(m_button, QString()))
{
    setObjectName(QStringLiteral("UserAvatarSlot"));
    if (!m_environment.user) {
        m_environment.user = [] { return ServiceLocator::instance().authService().currentUser(); };
    }
    if (!m_environment.signOut) {
        m_environment.signOut = [](QString reason) {
            return ServiceLocator::instance().authService().signOut(std::move(reason));
        };
    }
    if (!m_environment.go) {
        m_environment.go = [](const QString& location) { NavigationSink::instance().go(location); };
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    m_button->setSizeHintSource([](const PaintedPressable* button) {
        const int side = ZoomScope::pxi(button, kCircle + 2 * kPadding);
        return QSize(side, side);
    });
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_button, &PaintedPressable::tapped, this, &UserAvatarSlot::showMenu);
    connect(&ServiceLocator::instance().authService(), &AuthService::sessionChanged, this,
            &UserAvatarSlot::refresh);
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, m_button,
            qOverload<>(&QWidget::update));
    refresh();
}

UserAvatarSlot::~UserAvatarSlot()
{
    // The menu lies on the window's overlay, not inside the rail: it leaves with the slot.
    auto* entry = qobject_cast<OverlayHost::Entry*>(m_menuEntry.data());
    if (OverlayHost* host = entry ? OverlayHost::of(entry) : nullptr) {
        host->remove(entry);
        ModalPresence::instance().exit();
    }
}

QString UserAvatarSlot::resolveDisplayName(const std::optional<QString>& name,
                                           const std::optional<QString>& email)
{
    const QString trimmed = trimmedOrEmpty(name);
    if (!trimmed.isEmpty()) {
        return trimmed;
    }
    if (email && !email->isEmpty()) {
        return *email;
    }
    return QStringLiteral("Account");
}

QString UserAvatarSlot::resolveInitials(const std::optional<QString>& name,
                                        const std::optional<QString>& email)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = trimmedOrEmpty(name).split(blanks, Qt::SkipEmptyParts);
    if (words.size() == 1) {
        return words.first().left(1).toUpper();
    }
    if (words.size() > 1) {
        return (words.first().left(1) + words.last().left(1)).toUpper();
    }
    if (email && !email->isEmpty()) {
        return email->left(1).toUpper();
    }
    return QStringLiteral("?");
}

std::optional<User> UserAvatarSlot::user() const
{
    return m_environment.user();
}

std::optional<QString> UserAvatarSlot::email() const
{
    const std::optional<User> current = user();
    if (!current || current->email().isEmpty()) {
        return std::nullopt;
    }
    return current->email();
}

QString UserAvatarSlot::initials() const
{
    const std::optional<User> current = user();
    return resolveInitials(current ? current->name() : std::nullopt, email());
}

QString UserAvatarSlot::displayName() const
{
    const std::optional<User> current = user();
    return resolveDisplayName(current ? current->name() : std::nullopt, email());
}

void UserAvatarSlot::refresh()
{
    const QString name = displayName();
    m_tooltip->setMessage(name);
    m_button->setAccessibleName(tr("Account: %1").arg(name));
    m_button->update();
}

QWidget* UserAvatarSlot::menu() const
{
    auto* entry = qobject_cast<OverlayHost::Entry*>(m_menuEntry.data());
    return entry ? entry->content() : nullptr;
}

void UserAvatarSlot::showMenu()
{
    OverlayHost* host = OverlayHost::of(this);
    if (!host || m_menuEntry) {
        return;
    }
    const QString name = displayName();
    const QString address = email().value_or(QString());
    QPointer<UserAvatarSlot> self(this);
    auto* card = new AccountMenuCard(name, address, [self] {
        if (self) {
            AsyncErrors::detach(self->handleSignOut());
        }
    });
    OverlayHost::Options options;
    options.modal = true;
    options.barrier = QColor::fromRgba(kBarrier);
    options.dismissOnBarrier = true;
    QPointer<AccountMenuCard> cardRef(card);
    options.placement = [cardRef](const QSize& hostSize) {
        if (!cardRef) {
            return QRect();
        }
        const int left = ZoomScope::pxi(cardRef, kMenuLeft);
        const int bottom = ZoomScope::pxi(cardRef, kMenuBottom);
        const int width = cardRef->preferredWidth();
        const int height = cardRef->hasHeightForWidth() ? cardRef->heightForWidth(width)
                                                        : cardRef->sizeHint().height();
        return QRect(left, hostSize.height() - bottom - height, width, height);
    };
    options.onDismiss = [] { ModalPresence::instance().exit(); };
    ModalPresence::instance().enter();
    m_menuEntry = host->push(OverlayHost::Layer::sheet, card, std::move(options));
}

QCoro::Task<void> UserAvatarSlot::handleSignOut()
{
    QPointer<UserAvatarSlot> self(this);
    if (auto* entry = qobject_cast<OverlayHost::Entry*>(m_menuEntry.data())) {
        entry->dismiss();
    }
    const auto signOut = m_environment.signOut;
    const auto go = m_environment.go;
    const QString reason = QStringLiteral("user_initiated_rail_menu");
    try {
        co_await signOut(reason);
    } catch (const std::exception& failure) {
        debugPrint(lcUi(), QStringLiteral("[UserAvatarSlot] signOut failed: ") +
                               QString::fromUtf8(failure.what()));
    } catch (...) {
        debugPrint(lcUi(), QStringLiteral("[UserAvatarSlot] signOut failed: unknown error"));
    }
    if (!self) {
        co_return;
    }
    go(QStringLiteral("/login"));
}

void UserAvatarSlot::paintButton(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(m_button->rect());
    if (m_button->isHovered()) {
        const double radius = ZoomScope::px(m_button, kHoverRadius);
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        painter.fillPath(path, AppTheme::bgCard(m_button));
    }
    const double side = ZoomScope::px(m_button, kCircle);
    QRectF circle(0, 0, side, side);
    circle.moveCenter(box.center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::avatarBg(m_button));
    painter.drawEllipse(circle);
    painter.setFont(
        ZoomScope::font(m_button, TextStyles::rowTitle.withSpacing(0.0).withHeight(1.0)));
    painter.setPen(AppTheme::avatarFg(m_button));
    painter.drawText(circle, Qt::AlignCenter, initials());
    m_button->paintFocusRing(painter, box, kHoverRadius);
}
