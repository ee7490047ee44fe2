#include "pages/team/team_selector_card.h"

#include "state/permission_utils.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// A colour at `opacity` in the form style sheets read ("#AARRGGBB").
QString rgba(const QColor& color, double opacity)
{
    return AppTheme::withOpacity(color, opacity).name(QColor::HexArgb);
}

} // namespace

TeamSelectorCard::TeamSelectorCard(const SessionTeamMembership& membership,
                                   std::function<void()> onSelect, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"TeamSelectorCard"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    m_surface = new InkTapSurface(this);
    m_surface->setRadius(CornerRadii::all(kRadius));
    auto* row = new QHBoxLayout(m_surface);
    row->setSpacing(ZoomScope::pxi(this, 16));
    m_surface->setPadding(QMarginsF(kPadding, kPadding, kPadding, kPadding));
    m_surface->setOnTap(std::move(onSelect));
    m_surface->setFocusPolicy(Qt::TabFocus);
    m_surface->setAccessibleName(membership.leaderName().isEmpty() ? membership.leaderEmail()
                                                                   : membership.leaderName());
    m_surface->setAccessibleDescription(membership.leaderEmail());

    m_initial = new QLabel(initialOf(membership.leaderName()), m_surface);
    m_initial->setObjectName(u"TeamSelectorInitial"_s);
    m_initial->setAlignment(Qt::AlignCenter);
    m_initial->setFixedSize(ZoomScope::pxi(this, kInitialSize), ZoomScope::pxi(this, kInitialSize));
    m_initial->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_initial, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(ZoomScope::pxi(this, 4));
    m_name = new ClampedTextLabel(
        membership.leaderName(), AppTheme::labelLarge.withWeight(600),
        [](const QWidget* context) { return AppTheme::txtPrimary(context); }, 1, m_surface);
    m_email = new ClampedTextLabel(
        membership.leaderEmail(), AppTheme::labelMedium,
        [](const QWidget* context) { return AppTheme::txtSecondary(context); }, 1, m_surface);
    for (ClampedTextLabel* label : {m_name, m_email}) {
        label->setToolTip(label->text());
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(label);
    }
    auto* badges = new QHBoxLayout;
    badges->setSpacing(ZoomScope::pxi(this, 8));
    badges->setContentsMargins(0, ZoomScope::pxi(this, 4), 0, 0);
    m_badges.append(badge(PermissionUtils::getRoleDisplayName(membership.role()),
                          AppTheme::tokens(this).brand, m_surface));
    m_badges.append(
        badge(QString::number(PermissionUtils::countEnabledPermissions(membership.permissions())) +
                  u" permissions"_s,
              QColor(), m_surface));
    if (membership.isPrimary()) {
        m_badges.append(badge(u"Primary"_s, AppTheme::tokens(this).toneSuccessStrong, m_surface));
    }
    for (QLabel* label : m_badges) {
        badges->addWidget(label);
    }
    badges->addStretch(1);
    texts->addLayout(badges);
    row->addLayout(texts, 1);

    row->addWidget(new LineIconView(
                       AppIcons::chevronRight, 20,
                       [](const QWidget* context) { return AppTheme::txtTertiary(context); },
                       m_surface),
                   0, Qt::AlignVCenter);

    auto* card = new CleanContainer(m_surface, this);
    card->setBorderRadius(kRadius);
    card->setFixedLogicalWidth(CleanContainer::kFill);
    outer->addWidget(card);

    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this, [this] { restyle(); });
    restyle();
}

QString TeamSelectorCard::initialOf(const QString& leaderName)
{
    return leaderName.isEmpty() ? u"T"_s : leaderName.left(1).toUpper();
}

QLabel* TeamSelectorCard::badge(const QString& text, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(u"TeamSelectorBadge"_s);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // An invalid colour stands for the secondary text colour, read at styling time.
    label->setProperty("badgeColor", color);
    return label;
}

QString TeamSelectorCard::initial() const
{
    return m_initial->text();
}

QStringList TeamSelectorCard::badgeTexts() const
{
    QStringList texts;
    for (const QLabel* label : m_badges) {
        texts.append(label->text());
    }
    return texts;
}

void TeamSelectorCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange) {
        restyle();
    }
}

void TeamSelectorCard::restyle()
{
    const QColor indigo = AppTheme::tokens(this).brand;
    m_initial->setFont(ZoomScope::font(this, AppTheme::headlineLarge));
    m_initial->setStyleSheet(u"QLabel { color: %1; background: %2; border-radius: %3px; }"_s.arg(
        indigo.name(), rgba(indigo, 0.1), QString::number(ZoomScope::pxi(this, 12))));
    const int padH = ZoomScope::pxi(this, 8);
    const int padV = ZoomScope::pxi(this, 2);
    for (QLabel* label : m_badges) {
        QColor color = label->property("badgeColor").value<QColor>();
        if (!color.isValid()) {
            color = AppTheme::txtSecondary(this);
        }
        label->setFont(ZoomScope::font(this, AppTheme::caption.withWeight(600)));
        label->setStyleSheet(
            u"QLabel { color: %1; background: %2; border-radius: %3px; padding: %4px %5px; }"_s.arg(
                color.name(), rgba(color, 0.1), QString::number(ZoomScope::pxi(this, kBadgeRadius)),
                QString::number(padV), QString::number(padH)));
    }
}
