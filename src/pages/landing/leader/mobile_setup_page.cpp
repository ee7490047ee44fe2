#include "pages/landing/leader/mobile_setup_page.h"

#include "pages/landing/leader/brand_avatar.h"
#include "pages/landing/leader/landing_parts.h"
#include "state/menu_counts_bus.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_list_section_card.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/shell/setup_menu_column.h"
#include "theme/ui/shell/shell_menu_data.h"
#include "theme/ui/styled_text_label.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

MobileSetupPage::MobileSetupPage(NavigationContext navigation, UserSource user, QWidget* parent)
    : QWidget(parent)
    , m_navigation(navigation)
    , m_user(std::move(user))
{
    setObjectName(QStringLiteral("MobileSetupPage"));
    m_scroll = LandingParts::scrollArea();

    QScrollArea* scroll = m_scroll;
    ScreenFrame* frame =
        ScreenFrame::install(this, {.title = QStringLiteral("Setup"),
                                    .showBack = true,
                                    // The column scrolls in the height below the bar.
                                    .states = {.content = [scroll] { return scroll; }}});
    frame->states()->showContent();

    MenuCountsBus& bus = MenuCountsBus::instance();
    connect(&bus, &MenuCountsBus::changed, this, &MobileSetupPage::rebuild);
    rebuild();
    bus.ensureLoaded();
}

QString MobileSetupPage::shownName(const User& user)
{
    const QString name = user.name().value_or(QString()).trimmed();
    return name.isEmpty() ? user.email() : name;
}

void MobileSetupPage::rebuild()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("setupContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 32);
    column->setSpacing(0);
    if (const std::optional<User> user = m_user ? m_user() : std::nullopt) {
        column->addWidget(buildIdentityCard(*user));
        column->addWidget(new ScaledGap(24));
    }
    const MenuCountsBus& bus = MenuCountsBus::instance();
    const MenuContext context{LandingParts::navigationOf(this, m_navigation), this};
    const QList<MenuSection> sections = filterMenuSectionsByPermission(
        context,
        setupMenuSections(bus.isLoaded() ? SetupMenuColumn::trackedSourceItems(bus.counts())
                                         : QList<MenuItem>{}));
    QList<QWidget*> cards;
    for (const MenuSection& section : sections) {
        cards.append(new ElegantListSectionCard(
            section.title, LandingParts::menuRows(section, bus.counts(), context)));
    }
    LandingParts::addSections(column, cards, 24);
    column->addStretch(1);
    LandingParts::setContent(m_scroll, content);
    m_content = content;
}

QWidget* MobileSetupPage::buildIdentityCard(const User& user) const
{
    const QString name = shownName(user);
    const bool named = !user.name().value_or(QString()).trimmed().isEmpty();
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(new BrandAvatar(BrandAvatar::initialOf(name, QStringLiteral("?")),
                                   user.avatar().value_or(QString())));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addStretch(1);
    auto* nameLabel = new StyledTextLabel(name, TextStyles::nameTitle);
    nameLabel->setObjectName(QStringLiteral("identityName"));
    lines->addWidget(nameLabel);
    if (named) {
        auto* email = new StyledTextLabel(user.email(), AppTheme::bodySmall, [](const QWidget* w) {
            return AppTheme::txtSecondary(w);
        });
        email->setObjectName(QStringLiteral("identityEmail"));
        lines->addWidget(email);
    }
    lines->addStretch(1);
    row->addLayout(lines, 1);
    auto* card = new ElegantCard(body);
    card->setObjectName(QStringLiteral("identityCard"));
    card->setAccessibleName(name);
    return card;
}
