#include "pages/goals/subjects_page.h"

#include "pages/goals/goals_page_parts.h"

#include "state/goals/watched_subjects_controller.h"
#include "theme/app_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/page_states.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "utils/async_errors.h"
#include "widgets/common/context_utils.h"
#include "widgets/goals/subject_card.h"

#include <QTimer>

#include <utility>

SubjectsPage::SubjectsPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("SubjectsPage"));
    QPointer<SubjectsPage> self(this);
    WatchedSubjectsController* c = m_env.controller.get();
    connect(c, &WatchedSubjectsController::stopFailed, this, [self](const QString& message) {
        if (self) {
            ContextUtils::safeShowSnackBar(self.data(), message, ToastVariant::error);
        }
    });

    QList<ScreenAction> actions;
    if (m_env.mayManage) {
        actions.append({.icon = AppIcons::plus,
                        .accessibleName = QStringLiteral("Watch something new"),
                        .onPressed = [this] { startWatching(); },
                        .objectName = QStringLiteral("subjectsWatchNew")});
    }
    m_frame = ScreenFrame::install(
        this,
        {.title = QStringLiteral("Things I’m watching"),
         .showBack = true,
         .fullWidth = true,
         .actions = std::move(actions),
         .wrapBody =
             [this](QWidget* body) {
                 m_context = new ContextualListView(m_env.screenContext, {}, body);
                 return m_context;
             },
         .states = {
             // Four placeholder subjects: 220 × 16 over 140 × 12.
             .loading =
                 [] {
                     QWidget* cards = skeletonCards(4,
                                                    {SkeletonShape::bar({18, 16, 220, 16}),
                                                     SkeletonShape::bar({18, 40, 140, 12})},
                                                    SkeletonStyles::shimmer);
                     cards->setObjectName(QStringLiteral("subjectsSkeleton"));
                     return GoalsPageParts::centred(cards);
                 },
             .empty =
                 [this, self] {
                     QList<QWidget*> buttons;
                     if (m_env.mayManage) {
                         auto* start = new PrimaryButton(QStringLiteral("Start watching"), [self] {
                             if (self) {
                                 self->startWatching();
                             }
                         });
                         start->setObjectName(QStringLiteral("subjectsStartWatching"));
                         start->setHeight(44);
                         buttons.append(start);
                     }
                     auto* card = new StateCard(
                         {.icon = AppIcons::eye,
                          .title = QStringLiteral("Nothing tracked yet"),
                          .message = QStringLiteral("Type below to start watching a person, "
                                                    "organisation, region, or topic."),
                          .buttons = buttons},
                         StateCardStyles::goalsNotice);
                     card->setObjectName(QStringLiteral("subjectsEmpty"));
                     return card;
                 },
             // The error is a row, the message beside its Retry button.
             .error =
                 [self](const QString& message, std::function<void()>) {
                     auto* card = new StateCard(
                         {.title = QStringLiteral("I had trouble loading what you're watching"),
                          .message = message,
                          .actionLabel = QStringLiteral("Retry"),
                          .action =
                              [self] {
                                  if (self) {
                                      AsyncErrors::detach(self->m_env.controller->load());
                                  }
                              },
                          .actionName = QStringLiteral("subjectsRetry")},
                         StateCardStyles::subjectsError);
                     card->setObjectName(QStringLiteral("subjectsError"));
                     return card;
                 },
             .content = [this] { return buildContent(); },
         },
         // Every phase pulls: the list by its own gesture, the empty and error cards by the
         // host's.
         .onRefresh =
             PullToRefresh::whileAlive(self, [self] { return self->m_env.controller->load(); })});
    m_states = m_frame->states();
    PhaseSource phases;
    phases.phase = [c] { return pagePhaseOf(c->phase()); };
    phases.errorText = [c] { return c->error(); };
    // A list built just now has every row; one that stood already takes the new rows.
    phases.contentShown = [this] {
        if (m_list && !std::exchange(m_listFresh, false)) {
            m_list->resetRows(int(m_env.controller->subjects().size()));
        }
    };
    phases.changed = [this] { publishContext(); };
    m_frame->bind(c, std::move(phases));
    m_frame->refresh();
    AsyncErrors::detach(c->load());
}

SubjectsPage::~SubjectsPage()
{
    disconnect(m_env.controller.get(), nullptr, this, nullptr);
}

LazyListView* SubjectsPage::list() const
{
    return m_list.data();
}

void SubjectsPage::publishContext()
{
    m_context->setInputs(ContextualListView::inputsFor<Subject>(
        QStringLiteral("subjects.list"), QStringLiteral("subjects.list"),
        QStringLiteral("Things I watch"), QStringLiteral("subjects"), m_env.controller->subjects(),
        [](const Subject& s) { return JsonObject(WatchedSubjectsController::listItem(s)); },
        [](const QList<Subject>& all) {
            return WatchedSubjectsController::listSummary(all.size());
        },
        QStringLiteral("Not watching anything yet.")));
}

QWidget* SubjectsPage::buildContent()
{
    QPointer<SubjectsPage> self(this);
    auto* list = new LazyListView;
    list->setObjectName(QStringLiteral("subjectsList"));
    list->setPadding(QMarginsF(16, 12, 16, 24));
    list->setBandRule(GoalsPageParts::bandWidth);
    list->setRowBuilder(
        [self](int index) -> QWidget* { return self ? self->buildRow(index) : nullptr; });
    list->resetRows(int(m_env.controller->subjects().size()));
    m_list = list;
    m_listFresh = true;
    return list;
}

QWidget* SubjectsPage::buildRow(int index)
{
    const QList<Subject>& subjects = m_env.controller->subjects();
    if (index < 0 || index >= subjects.size()) {
        return nullptr;
    }
    const Subject& subject = subjects.at(index);
    const SubjectSpecCategory category = subjectSpecCategoryFromString(subject.category());
    SubjectCard::Data data;
    data.name = subject.name();
    data.categoryLabel = WatchedSubjectsController::categoryLabel(category);
    data.selfCategory = category == SubjectSpecCategory::SELF;
    data.situationCategory =
        category == SubjectSpecCategory::PHENOMENON || category == SubjectSpecCategory::EVENT;
    data.aliasLine = WatchedSubjectsController::aliasLine(subject);
    data.hasMore = WatchedSubjectsController::hasMore(subject);
    data.expanded = m_expanded.contains(subject.id());
    if (subject.canonicalId() && !subject.canonicalId()->isEmpty()) {
        data.matched = subject.canonicalId();
    }
    data.metadata = WatchedSubjectsController::metadataLines(subject);
    data.canStop = m_env.mayManage;
    QPointer<SubjectsPage> self(this);
    const QString id = subject.id();
    SubjectCard::Intents intents;
    intents.toggle = [self, id] {
        // After the press has been handled: the toggle rebuilds the card that took it.
        QTimer::singleShot(0, self, [self, id] {
            if (self) {
                self->toggleExpanded(id);
            }
        });
    };
    if (m_env.mayManage) {
        intents.openMenu = [self, id](QWidget* anchor) {
            if (self) {
                self->openMenu(anchor, id);
            }
        };
        intents.stop = [self, id] {
            if (self) {
                AsyncErrors::detach(self->stopWatching(id));
            }
        };
    }
    return GoalsPageParts::rowCell(new SubjectCard(std::move(data), std::move(intents)), 4);
}

void SubjectsPage::toggleExpanded(const QString& id)
{
    if (!m_expanded.remove(id)) {
        m_expanded.insert(id);
    }
    if (!m_list) {
        return;
    }
    const QList<Subject>& subjects = m_env.controller->subjects();
    for (int i = 0; i < subjects.size(); ++i) {
        if (subjects.at(i).id() == id) {
            m_list->rebuildRow(i);
        }
    }
}

void SubjectsPage::openMenu(QWidget* anchor, const QString& id)
{
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    options.menuWidth = 200;
    showElegantPopup(
        anchor,
        {destructivePopupItem(QStringLiteral("stopWatching"), QStringLiteral("Stop watching"),
                              AppIcons::eyeOff)},
        this, [this, id](const QVariant&) { AsyncErrors::detach(stopWatching(id)); }, options);
}

QCoro::Task<void> SubjectsPage::stopWatching(QString id)
{
    QString name;
    for (const Subject& subject : m_env.controller->subjects()) {
        if (subject.id() == id) {
            name = subject.name();
        }
    }
    QPointer<SubjectsPage> self(this);
    ElegantConfirmOptions options;
    options.body = QStringLiteral(
        "I'll stop bringing this up in your briefs. You can always start watching again later.");
    options.cancelLabel = QStringLiteral("Cancel");
    options.destructive = true;
    auto asking =
        showElegantConfirm(this, QStringLiteral("Stop watching \"") + name + QStringLiteral("\"?"),
                           QStringLiteral("Stop watching"), options);
    const std::optional<bool> confirmed = co_await std::move(asking);
    if (!self || confirmed != true) {
        co_return;
    }
    auto stopping = m_env.controller->stopWatching(std::move(id));
    co_await std::move(stopping);
}

void SubjectsPage::startWatching()
{
    if (m_env.focusComposer) {
        m_env.focusComposer(QStringLiteral("I'd like to start watching "));
    }
}
