#include "theme/ui/shell/account_menu_card.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr double kPad = 20;
constexpr double kGlyph = 18;

// One pixel in the subtle overlay colour at 8 %, across the card.
class Hairline final : public QWidget {
public:
    Hairline()
    {
        setFixedHeight(1);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), AppTheme::subtleOverlay(this, 0.08));
    }
};

QColor signOutRed(const QWidget*)
{
    return AppTheme::color(AccountMenuCard::kSignOutRed);
}
} // namespace

AccountMenuCard::AccountMenuCard(const QString& displayName, const QString& email,
                                 std::function<void()> onSignOut, QWidget* parent)
    : ElegantCard(nullptr, parent)
{
    setObjectName(QStringLiteral("AccountMenuCard"));
    setElevation(ElegantElevation::lifted);
    setRadius(kRadius);
    setPadding(QMarginsF());
    setMaximumWidth(ZoomScope::pxi(this, kMaxWidth));
    QVBoxLayout* body = bodyLayout();
    body->setSpacing(0);

    auto* header = new QWidget;
    auto* headerLayout = new QVBoxLayout(header);
    const int pad = ZoomScope::pxi(this, kPad);
    headerLayout->setContentsMargins(pad, pad, pad, pad);
    headerLayout->setSpacing(ZoomScope::pxi(this, 4));
    m_name = new StyledTextLabel(displayName, TextStyles::sheetHeading.withWeight(700),
                                 LabelStyles::primary);
    headerLayout->addWidget(m_name);
    if (!email.isEmpty()) {
        auto* line = new StyledTextLabel(email, TextStyles::bodySmall, LabelStyles::muted);
        line->setWordWrap(false);
        m_email = line;
        headerLayout->addWidget(line);
    }
    body->addWidget(header);
    body->addWidget(new Hairline);

    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(ZoomScope::pxi(this, 12));
    rowLayout->addWidget(
        new AssetIconView(QStringLiteral("assets/icons/logout.svg"), kGlyph, &signOutRed));
    rowLayout->addWidget(
        new StyledTextLabel(tr("Sign out"), TextStyles::sheetHeading.withWeight(500), &signOutRed),
        1);
    m_signOut = new TextActionButton(row, std::move(onSignOut));
    m_signOut->setObjectName(QStringLiteral("SignOutEntry"));
    m_signOut->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_signOut->setAccessibleName(tr("Sign out"));
    m_signOut->setPadding(QMarginsF(kPad, 12, kPad, 12));
    m_signOut->setRadius(CornerRadii{0, 0, kRadius, kRadius});
    m_signOut->setHoverColor(AppTheme::withOpacity(kSignOutRed, 0.06));
    m_signOut->setPressedColor(AppTheme::withOpacity(kSignOutRed, 0.12));
    body->addWidget(m_signOut);
}

int AccountMenuCard::preferredWidth() const
{
    int text = m_name->sizeHint().width();
    if (m_email) {
        text = std::max(text, m_email->sizeHint().width());
    }
    const int wanted = std::max(sizeHint().width(), text + 2 * ZoomScope::pxi(this, kPad));
    return std::min(wanted, ZoomScope::pxi(this, kMaxWidth));
}
