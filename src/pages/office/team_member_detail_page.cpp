#include "pages/office/team_member_detail_page.h"

#include "state/office/team_member_rules.h"
#include "state/permission_utils.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "utils/task_visuals.h"
#include "widgets/mixins/single_entity_screen_context.h"
#include "widgets/office/team_widgets.h"

#include <QGridLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

QString memberDetailText(const JsonObject& details, const char* key)
{
    const nlohmann::ordered_json* value = details.find(key);
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>())
                                       : QString();
}

QWidget* memberDetailPermissionCard(const QString& key, bool granted)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new LineIconView(
        granted ? AppIcons::checkCircle : AppIcons::circle, 16, [granted](const QWidget* c) {
            return granted ? AppTheme::withOpacity(AppTheme::tokens(c).toneSuccessStrong, 0.8)
                           : AppTheme::withOpacity(AppTheme::txtSecondary(c), 0.3);
        }));
    const QString name = PermissionUtils::getPermissionDisplayName(key);
    auto* label = new StyledTextLabel(
        name, TextStyles::cardText.withWeight(granted ? 500 : 400), [granted](const QWidget* c) {
            return granted ? AppTheme::txtPrimary(c)
                           : AppTheme::withOpacity(AppTheme::txtSecondary(c), 0.5);
        });
    layout->addWidget(label, 1);
    auto* card = new ElegantCard(row);
    card->setAccessibleName(name + (granted ? u": granted"_s : u": not granted"_s));
    return card;
}

// One category's permission cards: 3 columns in the expanded window layout, 2 otherwise, placed
// again whenever a resize carries the window across the breakpoint.
class MemberPermissionGrid final : public QWidget {
public:
    MemberPermissionGrid(QList<QWidget*> cards, std::function<int()> windowWidth)
        : m_cards(std::move(cards))
        , m_windowWidth(std::move(windowWidth))
    {
        setObjectName(u"teamMemberPermissionGrid"_s);
        place();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

private:
    void place()
    {
        const int columns = m_windowWidth() >= 840 ? 3 : 2;
        if (columns == m_columns) {
            return;
        }
        m_columns = columns;
        // A new grid: the old one's column stretches and spacers do not carry over.
        delete m_grid;
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(12);
        for (int c = 0; c < columns; ++c) {
            m_grid->setColumnStretch(c, 1);
        }
        for (int i = 0; i < m_cards.size(); ++i) {
            m_grid->addWidget(m_cards[i], int(i / columns), int(i % columns));
        }
        // A short first row keeps its empty cells, so each card is a column's width.
        for (qsizetype c = m_cards.size(); c < columns; ++c) {
            m_grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0,
                            int(c));
        }
    }

    QList<QWidget*> m_cards;
    std::function<int()> m_windowWidth;
    QGridLayout* m_grid = nullptr;
    int m_columns = 0;
};

QWidget* memberDetailStat(const QString& label, const QString& value, const QColor& colour)
{
    return makeTeamStatTile(label, value, colour);
}

// The loading phase: the header card, the permission grid and the stats drawn as placeholders.
QWidget* memberDetailSkeleton()
{
    const SkeletonStyle& style = SkeletonStyles::card;
    auto* box = new QWidget;
    box->setObjectName(u"teamMemberSkeleton"_s);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 8, 16, 24);
    column->setSpacing(20);
    // The header card: the round avatar beside the name, e-mail and tag bars.
    column->addWidget(new ElegantCard(new SkeletonBlock(
        {SkeletonShape::circle({0, 0, 64, 64}), SkeletonShape::bar({80, 6, 160, 18}),
         SkeletonShape::bar({80, 32, 200, 12}, 4, true),
         SkeletonShape::bar({80, 50, 120, 12}, 4, true)},
        style, 64)));
    column->addWidget(new SkeletonLine(140, 18, style));
    auto* permissions = new QGridLayout;
    permissions->setSpacing(12);
    for (int i = 0; i < 6; ++i) {
        permissions->addWidget(new SkeletonLine(0, 44, style), i / 3, i % 3);
    }
    column->addLayout(permissions);
    auto* stats = new QHBoxLayout;
    stats->setSpacing(12);
    for (int i = 0; i < 4; ++i) {
        stats->addWidget(new SkeletonLine(0, 72, style));
    }
    column->addLayout(stats);
    column->addStretch(1);
    return box;
}

} // namespace

TeamMemberDetailPage::TeamMemberDetailPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"TeamMemberDetailPage"_s);
    Q_ASSERT(m_controller);
    const QPointer<TeamMemberDetailPage> self(this);
    // "Edit" with its icon, shown while the user may change the member (each bar builds its own).
    PageChrome::ActionFactory edit = [self](QWidget* parent) -> QWidget* {
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new LineIconView(AppIcons::pencil, 16, AppTheme::txtPrimary), 0,
                       Qt::AlignVCenter);
        auto* label = new StyledTextLabel(u"Edit"_s, TextStyles::labelLarge, AppTheme::txtPrimary);
        label->setWordWrap(false);
        row->addWidget(label, 0, Qt::AlignVCenter);
        auto* button = new TextActionButton(
            content,
            [self] {
                if (self && self->m_env.openEditor) {
                    self->m_env.openEditor(self->controller()->userId());
                }
            },
            parent);
        button->setAccessibleName(u"Edit"_s);
        button->setObjectName(u"teamMemberEdit"_s);
        if (self) {
            self->m_edit = button;
            const auto follow = [self, button] {
                button->setVisible(self && self->controller()->canEdit());
            };
            follow();
            connect(self->controller(), &TeamMemberDetailController::changed, button, follow);
        }
        return button;
    };
    // A pull reloads the member (the editor's changes show this way: closing it reloads nothing).
    const QPointer<TeamMemberDetailController> loader = m_controller.get();
    m_frame = ScreenFrame::install(
        this,
        {.title = title(),
         .showBack = true,
         .scrollable = true,
         .extraActions = {edit},
         .states = {.loading = [] { return memberDetailSkeleton(); },
                    .empty = {},
                    .error = retryStateCard(
                        {.icon = AppIcons::circleExclamationPoint, .actionLabel = u"Try Again"_s},
                        StateCardStyles::teamMemberError,
                        [](const QString& message) {
                            return message.isEmpty() ? u"Something went wrong"_s : message;
                        }),
                    .content = [this] { return buildContent(); }},
         .onRefresh = PullToRefresh::whileAlive(loader, [loader] { return loader->load(); })});
    m_states = m_frame->states();
    PhaseSource phases = phasesOf(m_controller.get());
    phases.retry = [loader] {
        if (loader) {
            AsyncErrors::detach(loader->load());
        }
    };
    // The member's cards show the details of the last load.
    phases.rebuildContent = true;
    phases.changed = [this] { m_frame->setTitle(title()); };
    if (m_env.screenContext) {
        const QPointer<TeamMemberDetailPage> self(this);
        m_screenContext = std::make_unique<SingleEntityScreenContext>(
            this, m_env.screenContext, m_env.path, u"team.detail"_s,
            [self]() -> std::optional<JsonObject> {
                return self ? self->controller()->serialize() : std::nullopt;
            },
            u"This team member"_s);
    }
    m_frame->bind(m_controller.get(), std::move(phases));
    m_controller->start();
}

TeamMemberDetailPage::~TeamMemberDetailPage()
{
    m_screenContext.reset();
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

QWidget* TeamMemberDetailPage::editAction() const
{
    return m_edit && m_controller->canEdit() ? m_edit.data() : nullptr;
}

int TeamMemberDetailPage::windowWidth() const
{
    if (m_env.windowWidth) {
        return m_env.windowWidth(this);
    }
    return window() ? window()->width() : width();
}

QString TeamMemberDetailPage::title() const
{
    const std::optional<JsonObject>& details = m_controller->details();
    if (!details) {
        return u"Member Details"_s;
    }
    const QString name = memberDetailText(*details, "name");
    return name.isEmpty() ? u"Member"_s : name;
}

std::optional<ScreenSnapshot> TeamMemberDetailPage::publishedSnapshot() const
{
    return m_screenContext ? m_screenContext->buildSnapshot() : std::nullopt;
}

QWidget* TeamMemberDetailPage::buildContent()
{
    const JsonObject details = m_controller->details().value_or(JsonObject());
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 24);
    column->setSpacing(20);

    // Who they are.
    const QString name = memberDetailText(details, "name");
    const nlohmann::ordered_json* roleValue = details.find("role");
    const QString role = roleValue && roleValue->is_string()
                             ? QString::fromStdString(roleValue->get<std::string>())
                             : u"MEMBER"_s;
    const nlohmann::ordered_json* statusValue = details.find("status");
    const QString status = statusValue && statusValue->is_string()
                               ? QString::fromStdString(statusValue->get<std::string>())
                               : u"ACTIVE"_s;
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(16);
    auto* avatar = new TeamAvatar(name.isEmpty() ? u"?"_s : name.left(1).toUpper(), role, 64,
                                  TeamAvatar::Look::detail);
    avatar->loadPicture(memberDetailText(details, "avatar"), m_env.loadAvatar);
    headerRow->addWidget(avatar, 0, Qt::AlignTop);
    auto* who = new QVBoxLayout;
    who->setSpacing(4);
    who->addWidget(new StyledTextLabel(name.isEmpty() ? u"Unknown"_s : name,
                                       TextStyles::cardHeading, AppTheme::txtPrimary));
    who->addWidget(new StyledTextLabel(memberDetailText(details, "email"), TextStyles::cardText,
                                       AppTheme::txtSecondary));
    const QString phone = memberDetailText(details, "phone");
    if (!phone.isEmpty()) {
        who->addWidget(new StyledTextLabel(phone, TextStyles::cardText, AppTheme::txtSecondary));
    }
    auto* tags = new QHBoxLayout;
    tags->setContentsMargins(0, 4, 0, 0);
    tags->setSpacing(8);
    tags->addWidget(new TeamTag(PermissionUtils::getRoleDisplayName(role),
                                [role](const QWidget* c) { return teamRoleColour(c, role); }));
    tags->addWidget(new TeamTag(status, [status](const QWidget* c) {
        return status == u"ACTIVE"_s ? AppTheme::tokens(c).toneSuccessStrong
                                     : AppTheme::txtSecondary(c);
    }));
    const nlohmann::ordered_json* primary = details.find("isPrimary");
    if (primary && primary->is_boolean() && primary->get<bool>()) {
        tags->addWidget(
            new TeamTag(u"PRIMARY"_s, [](const QWidget* c) { return AppTheme::tokens(c).brand; }));
    }
    if (const std::optional<QString> joined = TeamMemberRules::joinedText(details)) {
        tags->addWidget(new TeamTag(*joined, AppTheme::txtSecondary));
    }
    tags->addStretch(1);
    who->addLayout(tags);
    headerRow->addLayout(who, 1);
    column->addWidget(new ElegantCard(header));

    const QString introduction = memberDetailText(details, "introduction");
    if (!introduction.isEmpty()) {
        auto* intro = new QWidget;
        auto* introColumn = new QVBoxLayout(intro);
        introColumn->setContentsMargins(0, 0, 0, 0);
        introColumn->setSpacing(8);
        introColumn->addWidget(new ElegantSectionLabel(u"Introduction"_s));
        auto* text =
            new StyledTextLabel(introduction, TextStyles::readingText, AppTheme::txtPrimary);
        text->setWordWrap(true);
        introColumn->addWidget(text);
        column->addWidget(new ElegantCard(intro));
    }

    if (const auto categories = TeamMemberRules::detailCategories(details)) {
        column->addWidget(
            new StyledTextLabel(u"Permissions"_s, TextStyles::cardHeading, AppTheme::txtPrimary));
        const QPointer<const TeamMemberDetailPage> self(this);
        for (const TeamMemberRules::Category& category : *categories) {
            column->addWidget(new ElegantSectionLabel(category.name));
            QList<QWidget*> permissionCards;
            for (const TeamMemberRules::Permission& permission : category.permissions) {
                permissionCards.append(
                    memberDetailPermissionCard(permission.key, permission.granted));
            }
            auto* cards = new MemberPermissionGrid(
                std::move(permissionCards), [self] { return self ? self->windowWidth() : 0; });
            column->addWidget(cards);
        }
    }

    column->addWidget(
        new StyledTextLabel(u"Task Summary"_s, TextStyles::cardHeading, AppTheme::txtPrimary));
    const TeamMemberRules::TaskSummary summary = TeamMemberRules::taskSummary(details);
    auto* stats = new QWidget;
    auto* statRow = new QHBoxLayout(stats);
    statRow->setContentsMargins(0, 0, 0, 0);
    statRow->setSpacing(12);
    const KeldTokens& tones = AppTheme::tokens(this);
    statRow->addWidget(memberDetailStat(u"Total"_s, summary.total, tones.brand), 1);
    statRow->addWidget(
        memberDetailStat(formatTaskStatus(u"PENDING"_s), summary.pending, tones.toneWarning), 1);
    statRow->addWidget(
        memberDetailStat(formatTaskStatus(u"IN_PROGRESS"_s), summary.inProgress, tones.toneInfo),
        1);
    statRow->addWidget(memberDetailStat(formatTaskStatus(u"COMPLETED"_s), summary.completed,
                                        tones.toneSuccessStrong),
                       1);
    column->addWidget(stats);
    column->addStretch(1);

    // The frame scrolls the body.
    return content;
}
