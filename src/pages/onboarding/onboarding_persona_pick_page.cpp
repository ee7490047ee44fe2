#include "pages/onboarding/onboarding_persona_pick_page.h"

#include "data/persona_catalogue.h"
#include "state/onboarding/persona_pick_rules.h"
#include "state/vertical_onboarding_provider.h"
#include "theme/app_icons.h"
#include "theme/motion.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "utils/text_controller.h"
#include "widgets/onboarding/accounts_to_read_section.h"
#include "widgets/onboarding/onboarding_layout.h"
#include "widgets/onboarding/onboarding_tile_surface.h"
#include "widgets/onboarding/self_description_card.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>

#include <functional>
#include <tuple>

namespace {

namespace Rules = PersonaPickRules;

AppIcon personaIcon(QLatin1String name)
{
    for (const AppIcon& icon : AppIcons::all()) {
        if (QLatin1String(icon.name) == name) {
            return icon;
        }
    }
    return AppIcons::user;
}

StyledTextLabel* personaText(const QString& text, const TextStyle& style, bool secondary = false)
{
    auto* label = new StyledTextLabel(text, style, [secondary](const QWidget* w) {
        return secondary ? AppTheme::txtSecondary(w) : AppTheme::txtPrimary(w);
    });
    label->setWordWrap(true);
    return label;
}

// A text field bound both ways to a controller the page owns.
ElegantTextField* personaField(TextController* controller, const QString& hint, const QString& name)
{
    auto* field = new ElegantTextField;
    field->setObjectName(name);
    field->setHintText(hint);
    field->setAccessibleName(hint);
    field->setText(controller->text());
    QObject::connect(field, &ElegantTextField::textEdited, controller,
                     [controller](const QString& value) { controller->setText(value); });
    return field;
}

// The tiles of the role grid: as many equal columns as the rules give for the grid's width, 20
// apart both ways.
class PersonaRoleGrid final : public QWidget {
public:
    explicit PersonaRoleGrid(QList<QWidget*> tiles)
        : m_tiles(std::move(tiles))
    {
        for (QWidget* tile : m_tiles) {
            tile->setParent(this);
        }
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    [[nodiscard]] int columns(int width) const
    {
        return Rules::roleColumns(width / ZoomScope::of(this), static_cast<int>(m_tiles.size()));
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        if (m_tiles.isEmpty()) {
            return 0;
        }
        const int cols = columns(width);
        const int rows = (static_cast<int>(m_tiles.size()) + cols - 1) / cols;
        return rows * tileHeight() + (rows - 1) * gap();
    }
    [[nodiscard]] QSize sizeHint() const override { return {600, heightForWidth(600)}; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const int cols = columns(width());
        const int w = (width() - (cols - 1) * gap()) / cols;
        for (int i = 0; i < m_tiles.size(); ++i) {
            m_tiles[i]->setGeometry((i % cols) * (w + gap()), (i / cols) * (tileHeight() + gap()),
                                    w, tileHeight());
        }
        updateGeometry();
    }

private:
    [[nodiscard]] int gap() const { return ZoomScope::pxi(this, 20); }
    [[nodiscard]] int tileHeight() const { return ZoomScope::pxi(this, 112); }
    QList<QWidget*> m_tiles;
};

// Calls `onWidth` with its own width in logical pixels whenever it is resized: the account
// gate and the preview's button row rearrange themselves by it.
class PersonaWidthWatch final : public QWidget {
public:
    explicit PersonaWidthWatch(std::function<void(QWidget* self, double width)> onWidth)
        : m_onWidth(std::move(onWidth))
    {
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (m_onWidth) {
            m_onWidth(this, width() / ZoomScope::of(this));
        }
    }

private:
    std::function<void(QWidget*, double)> m_onWidth;
};

// A section that replaces another fades in over 260 ms while its slot's top margin closes, a
// short upward slide. The effect is removed at the end: a section left with one would keep
// drawing through an offscreen buffer. With less motion asked for, the section is simply there.
constexpr int kPersonaEnterMs = 260;

void personaEnter(QWidget* section, QVBoxLayout* slot)
{
    if (Motion::reduced()) {
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(section);
    effect->setOpacity(0);
    section->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", effect);
    const int lift = ZoomScope::pxi(section, 12);
    const QPointer<QVBoxLayout> guard(slot);
    slot->setContentsMargins(0, lift, 0, 0);
    QObject::connect(
        fade, &QVariantAnimation::valueChanged, effect, [guard, lift](const QVariant& value) {
            if (guard) {
                guard->setContentsMargins(0, qRound(lift * (1.0 - value.toDouble())), 0, 0);
            }
        });
    QObject::connect(fade, &QAbstractAnimation::finished, section, [section, guard] {
        if (guard) {
            guard->setContentsMargins(0, 0, 0, 0);
        }
        section->setGraphicsEffect(nullptr);
    });
    Motion::run(fade, 0.0, 1.0, kPersonaEnterMs, QEasingCurve::OutCubic);
}

// A wide tile: icon, title and description, and a trailing mark.
OnboardingTileSurface* personaWideTile(const AppIcon& icon, const QString& title,
                                       const QString& description, bool selected,
                                       const AppIcon& trailing)
{
    auto* tile = new OnboardingTileSurface(AppTheme::tokens(nullptr).accent, 200);
    tile->setSelected(selected);
    tile->setAccessibleName(title);
    tile->setAccessibleDescription(description);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(ZoomScope::pxi(tile, 18), ZoomScope::pxi(tile, 16),
                            ZoomScope::pxi(tile, 18), ZoomScope::pxi(tile, 16));
    row->setSpacing(ZoomScope::pxi(tile, 14));
    row->addWidget(new OnboardingIconBubble(icon, AppTheme::tokens(tile).accent, 40), 0,
                   Qt::AlignTop);
    auto* text = new QWidget;
    auto* column = new QVBoxLayout(text);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(tile, 4));
    column->addWidget(personaText(title, AppTheme::labelLarge.withWeight(600)));
    column->addWidget(personaText(description, AppTheme::labelMedium, true));
    row->addWidget(text, 1);
    row->addWidget(new LineIconView(trailing, 18,
                                    [selected](const QWidget* w) {
                                        return selected ? AppTheme::tokens(w).accentDeep
                                                        : AppTheme::txtTertiary(w);
                                    }),
                   0, Qt::AlignVCenter);
    return tile;
}

} // namespace

OnboardingPersonaPickPage::OnboardingPersonaPickPage(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_provider(m_params.provider)
{
    setObjectName(QStringLiteral("OnboardingPersonaPickPage"));
    if (!m_params.controller) {
        m_params.controller = std::make_unique<PersonaPickController>(PersonaPickController::Inputs{
            m_params.provider, m_params.walkerClient, m_params.profileClient});
    }
    m_controller = m_params.controller.release();
    m_controller->setParent(this);
    connect(m_controller, &PersonaPickController::changed, this,
            &OnboardingPersonaPickPage::refreshPreviewState);
    connect(m_controller, &PersonaPickController::saved, this, [this] {
        const auto go = m_params.go;
        if (go) {
            go(QStringLiteral("/onboarding/walker"));
        }
    });
    m_businessName = new TextController(QString(), this);
    m_website = new TextController(QString(), this);
    m_introduction = new TextController(QString(), this);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading =
        new StyledTextLabel(QStringLiteral("Tell me about yourself"), AppTheme::displaySmall,
                            [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading);
    column->addWidget(new ScaledGap(10));
    auto* intro =
        personaText(QStringLiteral("Who this is for, what you do, and the accounts you want "
                                   "me to read. You can change any of it later."),
                    AppTheme::bodyMedium, true);
    intro->setAlignment(Qt::AlignHCenter);
    column->addWidget(intro);
    column->addWidget(new ScaledGap(28));

    // Side by side from 620 wide, else one above the other.
    auto* gate = new PersonaWidthWatch([](QWidget* self, double width) {
        auto* box = static_cast<QBoxLayout*>(self->layout());
        const auto direction =
            width >= Rules::kSideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (box->direction() != direction) {
            box->setDirection(direction);
        }
    });
    gate->setObjectName(QStringLiteral("account-type-gate"));
    auto* gateRow = new QBoxLayout(QBoxLayout::LeftToRight, gate);
    gateRow->setContentsMargins(0, 0, 0, 0);
    gateRow->setSpacing(ZoomScope::pxi(this, 16));
    const QList<std::tuple<PersonaAccountType, AppIcon, QString, QString>> types{
        {PersonaAccountType::self, AppIcons::user, QStringLiteral("For myself"),
         QStringLiteral("Personal brand, my own audience, my own automations. Founder, leader, "
                        "creator, public figure.")},
        {PersonaAccountType::business, AppIcons::briefcase,
         QStringLiteral("For a business or group"),
         QStringLiteral("A company, shop, restaurant or farm. Also a non-profit, a party, a "
                        "publication, or a page I run for a community.")},
    };
    for (const auto& [type, icon, title, description] : types) {
        auto* tile = personaWideTile(icon, title, description, false, AppIcons::check);
        tile->setObjectName(type == PersonaAccountType::self
                                ? QStringLiteral("account-type-self")
                                : QStringLiteral("account-type-business"));
        const PersonaAccountType chosen = type;
        connect(tile, &ElegantPressable::tapped, this,
                [this, chosen] { chooseAccountType(chosen); });
        gateRow->addWidget(tile, 1);
        m_accountTiles.append(tile);
    }
    column->addWidget(gate);
    column->addWidget(new ScaledGap(24));

    auto* roleHolder = new QWidget;
    m_roleSlot = new QVBoxLayout(roleHolder);
    m_roleSlot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(roleHolder);
    column->addWidget(new ScaledGap(24));
    auto* previewHolder = new QWidget;
    m_previewSlot = new QVBoxLayout(previewHolder);
    m_previewSlot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(previewHolder);

    QScrollArea* body = OnboardingLayout::scrollColumn(content, 1320, 24, 32);
    body->setAccessibleName(QStringLiteral("Tell me about yourself"));
    OnboardingChromeShell::Params shell;
    shell.body = body;
    shell.showSkip = true;
    shell.theme = m_params.theme;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OnboardingChromeShell(std::move(shell)));
    refreshAccountTiles();
}

OnboardingPersonaPickPage::~OnboardingPersonaPickPage() = default;

QList<const PersonaRole*> OnboardingPersonaPickPage::shownRoles() const
{
    if (!m_accountType) {
        return {};
    }
    return Rules::rolesForType(*m_accountType, m_search);
}

void OnboardingPersonaPickPage::chooseAccountType(PersonaAccountType type)
{
    if (m_accountType != type) {
        m_role = nullptr;
        m_businessName->clear();
        m_website->clear();
        m_search.clear();
        // The section belongs to one account type: the other type gets a new one, with an
        // empty search box.
        if (m_roleSection) {
            m_roleSection->hide();
            m_roleSlot->removeWidget(m_roleSection);
            m_roleSection->deleteLater();
            m_roleSection = nullptr;
            m_roleGrid = nullptr;
            m_roleGridSlot = nullptr;
        }
    }
    m_accountType = type;
    m_controller->clearError();
    refreshAccountTiles();
    rebuildRoles();
    rebuildPreview();
}

void OnboardingPersonaPickPage::setSearch(const QString& text)
{
    m_search = text;
    if (m_roleGridSlot) {
        // Only the grid follows the search; the box keeps its focus.
        rebuildRoles();
    }
}

void OnboardingPersonaPickPage::pickRole(const PersonaRole& role)
{
    const bool changed = m_role != &role;
    m_role = &role;
    m_controller->clearError();
    refreshRoleTiles();
    if (changed) {
        rebuildPreview();
    } else {
        refreshPreviewState();
    }
}

void OnboardingPersonaPickPage::refreshAccountTiles()
{
    for (int i = 0; i < m_accountTiles.size(); ++i) {
        const PersonaAccountType type =
            i == 0 ? PersonaAccountType::self : PersonaAccountType::business;
        static_cast<OnboardingTileSurface*>(m_accountTiles[i])->setSelected(m_accountType == type);
    }
}

void OnboardingPersonaPickPage::rebuildRoles()
{
    if (!m_accountType) {
        return;
    }
    if (!m_roleSection) {
        m_roleSection = new QWidget;
        auto* column = new QVBoxLayout(m_roleSection);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(ZoomScope::pxi(this, 16));
        auto* search = new ElegantTextField;
        search->setObjectName(QStringLiteral("persona-search"));
        search->setHintText(QStringLiteral("Search, or pick one below"));
        search->setAccessibleName(QStringLiteral("Search, or pick one below"));
        search->setPrefix(new LineIconView(
            AppIcons::search, 18, [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
        connect(search, &ElegantTextField::textEdited, this,
                [this](const QString& text) { setSearch(text); });
        column->addWidget(search);
        auto* gridHolder = new QWidget;
        m_roleGridSlot = new QVBoxLayout(gridHolder);
        m_roleGridSlot->setContentsMargins(0, 0, 0, 0);
        column->addWidget(gridHolder);
        m_roleSlot->addWidget(m_roleSection);
        personaEnter(m_roleSection, m_roleSlot);
    }
    if (m_roleGrid) {
        m_roleGrid->hide();
        m_roleGridSlot->removeWidget(m_roleGrid);
        m_roleGrid->deleteLater();
    }
    m_roleGrid = new QWidget;
    auto* column = new QVBoxLayout(m_roleGrid);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 20));
    const QList<const PersonaRole*> roles = shownRoles();
    if (roles.isEmpty()) {
        auto* none =
            personaText(QStringLiteral("Nothing matches that. Clear the search, or use the "
                                       "option below to describe your work in your own words."),
                        AppTheme::bodyMedium, true);
        none->setObjectName(QStringLiteral("persona-no-match"));
        column->addWidget(none);
    }
    QList<QWidget*> tiles;
    for (const PersonaRole* role : roles) {
        auto* tile = new OnboardingTileSurface(AppTheme::tokens(this).accent, 200);
        tile->setObjectName(QStringLiteral("role-tile-") + QString(role->id));
        tile->setAccessibleName(QString(role->label));
        tile->setFilledWhenSelected(true);
        tile->setProperty("roleId", QString(role->id));
        auto* tileColumn = new QVBoxLayout(tile);
        tileColumn->setContentsMargins(ZoomScope::pxi(tile, 14), ZoomScope::pxi(tile, 14),
                                       ZoomScope::pxi(tile, 14), ZoomScope::pxi(tile, 14));
        const QPointer<OnboardingTileSurface> guard(tile);
        tileColumn->addWidget(new LineIconView(personaIcon(role->icon), 24,
                                               [guard](const QWidget* w) {
                                                   return guard && guard->isSelected()
                                                              ? AppTheme::tokens(w).onMedia
                                                              : AppTheme::tokens(w).accentDeep;
                                               }),
                              0, Qt::AlignLeft);
        tileColumn->addStretch(1);
        auto* label = new StyledTextLabel(
            QString(role->label), AppTheme::labelLarge.withWeight(600), [guard](const QWidget* w) {
                return guard && guard->isSelected() ? AppTheme::tokens(w).onMedia
                                                    : AppTheme::txtPrimary(w);
            });
        label->setWordWrap(true);
        tileColumn->addWidget(label);
        const PersonaRole* picked = role;
        connect(tile, &ElegantPressable::tapped, this, [this, picked] { pickRole(*picked); });
        tiles.append(tile);
    }
    if (!tiles.isEmpty()) {
        column->addWidget(new PersonaRoleGrid(tiles));
    }
    const PersonaRole& freestyle = freestyleRole();
    auto* other = personaWideTile(
        personaIcon(freestyle.icon), QStringLiteral("Something else"),
        QStringLiteral("None of these quite fit? Tell me what you do and I'll research your world, "
                       "then shape your workspace around it."),
        false, AppIcons::chevronRight);
    other->setObjectName(QStringLiteral("role-tile-freestyle"));
    other->setProperty("roleId", QStringLiteral("freestyle"));
    connect(other, &ElegantPressable::tapped, this, [this, &freestyle] { pickRole(freestyle); });
    column->addWidget(other);
    m_roleGridSlot->addWidget(m_roleGrid);
    refreshRoleTiles();
}

void OnboardingPersonaPickPage::refreshRoleTiles()
{
    if (!m_roleGrid) {
        return;
    }
    for (OnboardingTileSurface* tile : m_roleGrid->findChildren<OnboardingTileSurface*>()) {
        const QString id = tile->property("roleId").toString();
        const bool selected = m_role && QString(m_role->id) == id;
        tile->setSelected(selected);
        tile->setDimmed(m_role && !selected);
    }
}

void OnboardingPersonaPickPage::rebuildPreview()
{
    if (m_preview) {
        m_preview->hide();
        m_previewSlot->removeWidget(m_preview);
        m_preview->deleteLater();
        m_preview = nullptr;
        m_errorLine = nullptr;
        m_continue = nullptr;
    }
    if (!m_role) {
        return;
    }
    auto* card = new ElegantCard;
    card->setObjectName(QStringLiteral("persona-preview"));
    card->setRadius(14);
    QVBoxLayout* body = card->bodyLayout();
    body->setSpacing(ZoomScope::pxi(this, 14));
    body->addWidget(personaText(Rules::previewHeading(*m_role), AppTheme::headlineSmall));
    for (QLatin1String promise : m_role->benefits) {
        if (!promise.isEmpty()) {
            body->addWidget(new ElegantBulletRow(QString(promise)));
        }
    }
    if (m_accountType == PersonaAccountType::business) {
        body->addWidget(personaText(QStringLiteral("Tell us a bit about the business (optional)"),
                                    TextStyles::labelStrong));
        body->addWidget(personaField(m_businessName, QStringLiteral("Business name"),
                                     QStringLiteral("persona-business-name")));
        body->addWidget(personaField(m_website,
                                     QStringLiteral("Website (optional), e.g. example.com"),
                                     QStringLiteral("persona-website")));
    } else if (m_accountType == PersonaAccountType::self) {
        body->addWidget(
            personaText(QStringLiteral("Have a website or a page about you? (optional)"),
                        TextStyles::labelStrong));
        body->addWidget(personaText(QStringLiteral("I will read it to get to know you faster."),
                                    AppTheme::labelMedium, true));
        body->addWidget(personaField(m_website,
                                     QStringLiteral("Your website or social page (optional)"),
                                     QStringLiteral("persona-website")));
    }
    body->addWidget(new SelfDescriptionCard(m_introduction, m_params.dictation));
    body->addWidget(new AccountsToReadSection(
        [this](const QStringList& picked) { m_platforms = picked; },
        std::make_unique<AccountsToReadController>(m_params.accountsToRead)));
    m_errorLine = new StyledTextLabel(QString(), AppTheme::labelMedium, [](const QWidget* w) {
        return AppTheme::tokens(w).statusDanger;
    });
    m_errorLine->setObjectName(QStringLiteral("persona-error"));
    m_errorLine->setWordWrap(true);
    body->addWidget(m_errorLine);
    m_continue = new PrimaryButton(QStringLiteral("Continue"), [this] { submit(); });
    m_continue->setObjectName(QStringLiteral("persona-continue"));
    m_continue->setAccessibleName(QStringLiteral("Continue"));
    // At the right from 620 wide, else below at full width.
    const QPointer<PrimaryButton> button(m_continue);
    auto* row = new PersonaWidthWatch([button](QWidget* self, double width) {
        if (!button) {
            return;
        }
        const bool wide = width >= Rules::kSideBySideWidth;
        if (QSpacerItem* lead = self->layout()->itemAt(0)->spacerItem()) {
            lead->changeSize(0, 0, wide ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                             QSizePolicy::Minimum);
        }
        button->setWidth(wide ? std::nullopt : std::optional<double>(PrimaryButton::kFill));
        self->layout()->invalidate();
    });
    row->setObjectName(QStringLiteral("persona-continue-row"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addStretch(1);
    rowLayout->addWidget(m_continue);
    body->addWidget(row);
    m_preview = card;
    m_previewSlot->addWidget(card);
    personaEnter(card, m_previewSlot);
    refreshPreviewState();
}

void OnboardingPersonaPickPage::refreshPreviewState()
{
    if (!m_continue) {
        return;
    }
    const bool saving = isSaving();
    m_continue->setText(saving ? QStringLiteral("Saving…") : QStringLiteral("Continue"));
    m_continue->setOnPressed(saving ? std::function<void()>()
                                    : std::function<void()>([this] { submit(); }));
    const std::optional<QString>& error = errorText();
    m_errorLine->setText(error.value_or(QString()));
    m_errorLine->setVisible(error.has_value());
}

void OnboardingPersonaPickPage::submit()
{
    if (!m_role || isSaving()) {
        return;
    }
    m_controller->save(m_role, m_accountType, [this](Rules::Pick& pick) {
        pick.businessName = m_businessName->text();
        pick.website = m_website->text();
        pick.introduction = m_introduction->text();
        pick.platforms = m_platforms;
    });
}
