#include "pages/profile/what_i_make_page.h"

#include "state/permission_utils.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/shell/setup_list_page.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

WhatIMakePage::WhatIMakePage(std::unique_ptr<WhatIMakeController> controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("WhatIMakePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    WhatIMakeController* c = m_controller.get();
    // The rows follow the data before the page shows its phase.
    connect(c, &WhatIMakeController::changed, this, &WhatIMakePage::rebuild);
    connect(c, &WhatIMakeController::skillChanged, this, &WhatIMakePage::refreshSwitch);
    connect(c, &WhatIMakeController::toggleFailed, this,
            [this] { showError(this, QStringLiteral("Could not save. Please try again.")); });
    rebuild();
    SetupListPage::Options options;
    options.title = QStringLiteral("What I can make");
    options.pageId = QStringLiteral("what-i-make");
    options.eyebrow = QStringLiteral("What");
    options.introTitle = QStringLiteral("I can make");
    options.description = QStringLiteral("Keld can draft, write, and produce content on your "
                                         "behalf. Turn on the types of output you want it to "
                                         "create for you.");
    options.example = QStringLiteral("\"Draft a two-page proposal I can download and send.\"");
    QPointer<WhatIMakePage> self(this);
    options.onRefresh = [self]() -> QCoro::Task<void> {
        if (self) {
            co_await self->load();
        }
    };
    options.skeletonCount = 4;
    options.rowCount = [this] { return int(m_rows.size()); };
    options.itemBuilder = [this](QWidget*, int index) { return buildRow(index); };
    m_page = new SetupListPage(options);
    layout->addWidget(m_page);
    PhaseSource source;
    source.phase = [c] {
        if (c->isLoading()) {
            return PageStates::Phase::loading;
        }
        return c->error() ? PageStates::Phase::error : PageStates::Phase::content;
    };
    source.errorText = [c] { return c->error().value_or(QString()); };
    // The rows are built anew from the data of every change.
    source.rebuildContent = true;
    m_page->bind(c, std::move(source));
    AsyncErrors::detach(load());
}

// The controller goes before the page's children: the list stops following it first.
WhatIMakePage::~WhatIMakePage()
{
    if (m_page) {
        disconnect(m_controller.get(), nullptr, m_page, nullptr);
    }
}

bool WhatIMakePage::canManage() const
{
    const NavigationContext context = AppScaffold::navigationFor(this);
    return !PermissionUtils::isTeamMember(context) ||
           PermissionUtils::hasPermission(context, QStringLiteral("skill_management"));
}

QList<std::pair<QString, QList<int>>>
WhatIMakePage::groupByCategory(const QList<SkillCatalogItem>& skills)
{
    QList<std::pair<QString, QList<int>>> groups;
    for (int i = 0; i < skills.size(); ++i) {
        const QString& category = skills.at(i).category();
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& group) { return group.first == category; });
        if (it == groups.end()) {
            groups.append({category, {i}});
        } else {
            it->second.append(i);
        }
    }
    return groups;
}

QString WhatIMakePage::categoryLabel(const QString& category)
{
    if (category.isEmpty()) {
        return category;
    }
    return category.left(1).toUpper() + category.mid(1);
}

QCoro::Task<void> WhatIMakePage::load()
{
    return m_controller->load();
}

QCoro::Task<void> WhatIMakePage::toggle(QString key)
{
    return m_controller->toggle(std::move(key));
}

ElegantSwitch* WhatIMakePage::switchFor(const QString& key) const
{
    return m_switches.value(key).data();
}

void WhatIMakePage::refreshSwitch(const QString& key)
{
    ElegantSwitch* toggle = switchFor(key);
    if (!toggle) {
        return;
    }
    for (const SkillCatalogItem& skill : skills()) {
        if (skill.key() == key) {
            toggle->setValue(skill.isEnabled());
        }
    }
    toggle->setEnabled(canManage() && !pendingKeys().contains(key));
}

void WhatIMakePage::rebuild()
{
    m_rows.clear();
    m_switches.clear();
    if (isLoading() || error()) {
        return;
    }
    if (skills().isEmpty()) {
        m_rows.append({QString(), -2});
    }
    for (const auto& [category, indexes] : groupByCategory(skills())) {
        m_rows.append({categoryLabel(category), -1});
        for (int index : indexes) {
            m_rows.append({QString(), index});
        }
    }
}

QWidget* WhatIMakePage::buildRow(int index)
{
    if (index < 0 || index >= m_rows.size()) {
        return nullptr;
    }
    const Row& row = m_rows.at(index);
    if (row.skill == -2) {
        ElegantEmptyState::Options options;
        options.icon = AppIcons::stars;
        options.title = QStringLiteral("Nothing here yet");
        options.message = QStringLiteral(
            "More outputs will appear here as Keld expands what it can create for you.");
        return new ElegantEmptyState(options);
    }
    if (row.skill == -1) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, index == 0 ? 0 : 12, 0, 8);
        column->addWidget(new ElegantSectionLabel(row.label));
        return box;
    }
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 12);
    column->addWidget(buildSkillCard(skills().at(row.skill)));
    return box;
}

QWidget* WhatIMakePage::buildSkillCard(const SkillCatalogItem& skill)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->addWidget(new StyledTextLabel(skill.label(), TextStyles::headlineMedium), 1);
    auto* toggle = new ElegantSwitch(skill.isEnabled());
    toggle->setObjectName(QStringLiteral("skillSwitch_") + skill.key());
    toggle->setAccessibleName(skill.label());
    toggle->setEnabled(canManage() && !pendingKeys().contains(skill.key()));
    const QString key = skill.key();
    connect(toggle, &ElegantSwitch::toggled, this,
            [this, key](bool) { AsyncErrors::detach(this->toggle(key)); });
    top->addWidget(toggle, 0, Qt::AlignTop);
    column->addLayout(top);
    if (!skill.description().isEmpty()) {
        column->addWidget(
            new StyledTextLabel(skill.description(), TextStyles::cardText,
                                [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    }
    m_switches.insert(key, toggle);
    return new ElegantCard(content);
}
