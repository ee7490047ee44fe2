#include "pages/goals/goal_library_page.h"

#include "state/goals/goal_library_controller.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/shell/template_library_scaffold.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "widgets/chat/screen_context_deeplink_button.h"
#include "theme/ui/pagination/pull_to_refresh.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QColor goalLibraryTertiary(const QWidget* w)
{
    return AppTheme::txtTertiary(w);
}

QColor goalLibraryAccent(const QWidget* w)
{
    return AppTheme::accentAdapted(w, AppTheme::tokens(w).accent);
}

} // namespace

GoalLibraryPage::GoalLibraryPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("GoalLibraryPage"));
    m_scaffold = new TemplateLibraryScaffold(TemplateLibraryScaffold::Params{});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    connect(m_env.controller.get(), &GoalLibraryController::changed, this, [this] { refresh(); });
    refresh();
    AsyncErrors::detach(m_env.controller->load());
}

GoalLibraryPage::~GoalLibraryPage() = default;

void GoalLibraryPage::refresh()
{
    QPointer<GoalLibraryController> c(m_env.controller.get());
    QPointer<GoalLibraryPage> self(this);
    TemplateLibraryEntries::Accessors<GoalLibraryEntry> with;
    with.titleOf = [](const GoalLibraryEntry& e) { return e.title(); };
    with.summaryOf = [](const GoalLibraryEntry& e) { return e.summary(); };
    with.categoryOf = [](const GoalLibraryEntry& e) { return e.category(); };
    with.metaLineBuilder = [](QWidget*, const GoalLibraryEntry& e) -> QWidget* {
        const QString meta = GoalLibraryController::metaLine(e);
        if (meta.isEmpty()) {
            return nullptr;
        }
        auto* line = new StyledTextLabel(meta, TextStyles::caption, goalLibraryTertiary);
        line->setObjectName(QStringLiteral("goalLibraryMeta"));
        return line;
    };
    with.actionBuilder = [self](QWidget*, const GoalLibraryEntry& e) -> QWidget* {
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new LineIconView(AppIcons::messageSquareText, 14, goalLibraryAccent));
        row->addWidget(new StyledTextLabel(QStringLiteral("Use this goal"), TextStyles::actionLabel,
                                           goalLibraryAccent));
        auto* button = new TextActionButton(content, [self, e] {
            if (self) {
                self->useGoal(e);
            }
        });
        button->setObjectName(QStringLiteral("goalLibraryUse"));
        button->setAccessibleName(QStringLiteral("Use this goal: ") + e.title());
        return button;
    };
    TemplateLibraryScaffold::Params params;
    params.title = QStringLiteral("Goal library");
    params.description = QStringLiteral(
        "Goals other operators track. Pick one and we'll shape it to your business in chat.");
    params.introId = QStringLiteral("goals.library");
    params.searchHint = QStringLiteral("Search goals");
    params.icon = AppIcons::target;
    params.entries = TemplateLibraryEntries::of(controller().entries(), with);
    params.loading = controller().isLoading();
    params.error = controller().error();
    params.onRefresh = PullToRefresh::whileAlive(c, [c] { return c->load(true); });
    m_scaffold->setParams(std::move(params));
}

void GoalLibraryPage::useGoal(const GoalLibraryEntry& entry)
{
    ScreenContextDeeplinkButton::summon(
        this, GoalLibraryController::seedText(entry),
        [entry](ScreenIntent intent, const std::optional<QString>& target) {
            return std::optional<ScreenSnapshot>(
                GoalLibraryController::snapshot(entry, intent, target));
        });
}
