#include "pages/goals/input_streams_page.h"

#include "pages/goals/goals_page_parts.h"

#include "state/goals/input_streams_controller.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "widgets/common/context_utils.h"
#include "widgets/goals/input_stream_card.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using StreamAction = InputStreamsController::Action;

QColor streamsSecondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

QColor streamsAccent(const QWidget* w)
{
    return AppTheme::tokens(w).accentAdapted;
}

ElegantTone streamsStatusTone(InputStreamRowStatus status)
{
    switch (status) {
    case InputStreamRowStatus::paused:
        return ElegantTone::warning;
    case InputStreamRowStatus::failed:
        return ElegantTone::critical;
    case InputStreamRowStatus::active:
    case InputStreamRowStatus::archived:
        break;
    }
    return ElegantTone::success;
}

// Holds its child at the width the list's rows get, so the rules link lines up with them.
class StreamsBandBox final : public QWidget {
public:
    explicit StreamsBandBox(QWidget* child)
    {
        m_layout = new QHBoxLayout(this);
        m_layout->setContentsMargins(16, 12, 16, 0);
        m_layout->addWidget(child);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        const double available = std::max(0, width() - 32);
        const int side = 16 + int((available - GoalsPageParts::bandWidth(available)) / 2);
        m_layout->setContentsMargins(side, 12, side, 0);
        QWidget::resizeEvent(event);
    }

private:
    QHBoxLayout* m_layout = nullptr;
};

} // namespace

InputStreamsPage::InputStreamsPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_search(new TextController({}, this))
{
    setObjectName(QStringLiteral("InputStreamsPage"));
    QPointer<InputStreamsPage> self(this);
    InputStreamsController* c = m_env.controller.get();
    connect(m_search, &TextController::textChanged, this,
            [this, c] { c->setSearchText(m_search->text()); });
    connect(c, &InputStreamsController::feedback, this,
            [self](const QString& message, bool succeeded) {
                if (self) {
                    ContextUtils::safeShowSnackBar(
                        self.data(), message, succeeded ? ToastVariant::info : ToastVariant::error);
                }
            });

    m_frame = ScreenFrame::install(
        this,
        {.title = c->title(),
         .showBack = true,
         .fullWidth = true,
         .states = {
             // Five placeholder sources: 220 × 18 over 320 × 14.
             .loading =
                 [] {
                     QWidget* cards = skeletonCards(5,
                                                    {SkeletonShape::bar({18, 16, 220, 18}),
                                                     SkeletonShape::bar({18, 42, 320, 14})},
                                                    SkeletonStyles::shimmer);
                     cards->setObjectName(QStringLiteral("streamsSkeleton"));
                     return GoalsPageParts::centred(cards);
                 },
             .empty =
                 [self] {
                     auto* button = new PrimaryButton(QStringLiteral("Watch a new source"), [self] {
                         if (self) {
                             self->watchNewSource();
                         }
                     });
                     button->setObjectName(QStringLiteral("streamsEmptyWatchNew"));
                     button->setHeight(44);
                     auto* card = new StateCard(
                         {.icon = AppIcons::eye,
                          .title = QStringLiteral("Not watching anything yet"),
                          .message = QStringLiteral("Type below to connect a Twitter feed, "
                                                    "news topic, or YouTube channel."),
                          .buttons = {button}},
                         StateCardStyles::goalsNotice);
                     card->setObjectName(QStringLiteral("streamsEmpty"));
                     return card;
                 },
             .error =
                 [self](const QString& message, std::function<void()>) {
                     auto* button = new PrimaryButton(QStringLiteral("Try again"), [self] {
                         if (self) {
                             AsyncErrors::detach(self->m_env.controller->load());
                         }
                     });
                     button->setObjectName(QStringLiteral("streamsRetry"));
                     button->setHeight(44);
                     auto* card = new StateCard(
                         {.icon = AppIcons::triangleExclamationPoint,
                          .title = QStringLiteral("I couldn't load your sources"),
                          .message =
                              message.isEmpty() ? QStringLiteral("Something went wrong.") : message,
                          .buttons = {button}},
                         StateCardStyles::goalsWarning);
                     card->setObjectName(QStringLiteral("streamsError"));
                     return card;
                 },
             .content = [this] { return buildContent(); },
         },
         // The list pulls by its own gesture; the empty and error cards by the host's.
         .onRefresh =
             PullToRefresh::whileAlive(self, [self] { return self->m_env.controller->load(); })});
    m_states = m_frame->states();
    PhaseSource phases;
    phases.phase = [c] { return pagePhaseOf(c->phase()); };
    phases.errorText = [c] { return c->error(); };
    phases.contentShown = [this] { refreshContent(); };
    m_frame->bind(c, std::move(phases));
    m_frame->refresh();
    AsyncErrors::detach(c->load());
}

InputStreamsPage::~InputStreamsPage()
{
    disconnect(m_env.controller.get(), nullptr, this, nullptr);
}

LazyListView* InputStreamsPage::list() const
{
    return m_list.data();
}

void InputStreamsPage::refreshContent()
{
    InputStreamsController& c = *m_env.controller;
    if (m_context) {
        m_context->setInputs(ContextualListView::inputsFor<InputStreamRow>(
            QStringLiteral("input-streams.list"), QStringLiteral("input-streams.list"),
            QStringLiteral("Sources I watch"), QStringLiteral("sources"), c.streams(),
            [](const InputStreamRow& row) {
                return JsonObject(InputStreamsController::listItem(row));
            },
            [](const QList<InputStreamRow>& all) {
                return InputStreamsController::listSummary(all);
            },
            QString()));
    }
    if (m_rulesLink) {
        m_rulesLink->setVisible(c.rulesLinkVisible());
        if (m_rulesCount) {
            m_rulesCount->setLabel(QString::number(c.boundRuleCount()));
        }
    }
    m_shown = c.displayedStreams();
    if (m_noMatch) {
        m_noMatch->setVisible(m_shown.isEmpty());
    }
    if (m_list) {
        m_list->setVisible(!m_shown.isEmpty());
        m_list->resetRows(int(m_shown.size()));
    }
}

QWidget* InputStreamsPage::buildContent()
{
    QPointer<InputStreamsPage> self(this);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ElegantListControls::Params params;
    params.searchController = m_search;
    params.searchHint = QStringLiteral("Search what I watch");
    auto* add = new PrimaryButton(QStringLiteral("Watch a new source"), [self] {
        if (self) {
            self->watchNewSource();
        }
    });
    add->setObjectName(QStringLiteral("streamsWatchNew"));
    params.primaryAction = add;
    layout->addWidget(new ElegantListControls(std::move(params)));
    m_rulesLink = buildRulesLink();
    layout->addWidget(m_rulesLink);
    auto* noMatch = new StyledTextLabel(QStringLiteral("Nothing matches your search."),
                                        TextStyles::bodyMedium, streamsSecondary);
    noMatch->setObjectName(QStringLiteral("streamsNoMatch"));
    noMatch->setAlignment(Qt::AlignCenter);
    noMatch->setContentsMargins(16, 32, 16, 32);
    m_noMatch = noMatch;
    layout->addWidget(noMatch);
    auto* list = new LazyListView;
    list->setObjectName(QStringLiteral("streamsList"));
    list->setPadding(QMarginsF(16, 8, 16, 24));
    list->setBandRule(GoalsPageParts::bandWidth);
    list->setRowBuilder(
        [self](int index) -> QWidget* { return self ? self->buildRow(index) : nullptr; });
    list->setOnRefresh(
        PullToRefresh::whileAlive(self, [self] { return self->m_env.controller->load(); }));
    m_list = list;
    layout->addWidget(list, 1);
    auto* context = new ContextualListView(m_env.screenContext, {}, column);
    m_context = context;
    return context;
}

QWidget* InputStreamsPage::buildRulesLink()
{
    QPointer<InputStreamsPage> self(this);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(10);
    row->addWidget(new LineIconView(AppIcons::flag, 16, streamsAccent));
    row->addWidget(
        new StyledTextLabel(QStringLiteral("Rules I follow here"), TextStyles::labelStrong), 1);
    auto* count = new ElegantToneChip(QString(), ElegantTone::neutral);
    count->setObjectName(QStringLiteral("streamsRulesCount"));
    m_rulesCount = count;
    row->addWidget(count, 0, Qt::AlignVCenter);
    row->addWidget(new LineIconView(AppIcons::chevronRight, 16, streamsSecondary));
    auto* button = new TextActionButton(content, [self] {
        if (self) {
            self->openRules();
        }
    });
    button->setObjectName(QStringLiteral("streamsRulesLink"));
    button->setAccessibleName(QStringLiteral("Rules I follow here"));
    button->setPadding({0, 0, 0, 0});
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    button->layout()->setAlignment(content, Qt::Alignment());
    return new StreamsBandBox(new ElegantCard(button));
}

const InputStreamRow* InputStreamsPage::shownRow(int index) const
{
    return index >= 0 && index < m_shown.size() ? &m_shown.at(index) : nullptr;
}

QWidget* InputStreamsPage::buildRow(int index)
{
    const InputStreamRow* row = shownRow(index);
    if (!row) {
        return nullptr;
    }
    InputStreamsController& c = *m_env.controller;
    InputStreamCard::Data data;
    data.statusLabel = InputStreamText::statusLabel(row->status());
    data.statusTone = streamsStatusTone(row->status());
    data.heading = InputStreamText::focalHeading(*row);
    data.description = row->description().value_or(QString());
    data.cadenceLine = InputStreamText::cadenceLine(*row);
    if (row->subjectId()) {
        const QString name = row->subjectName().value_or(QString()).trimmed();
        data.anchored = name.isEmpty() ? QStringLiteral("Anchored to a subject")
                                       : QStringLiteral("Watching: ") + name;
    }
    if (row->status() == InputStreamRowStatus::failed && row->lastError() &&
        !row->lastError()->isEmpty()) {
        data.lastError = row->lastError();
    }
    data.expanded = c.isExpanded(row->id());
    if (data.expanded) {
        data.details = InputStreamText::detailLines(*row);
    }
    data.busy = c.isBusy(row->id());
    QPointer<InputStreamsPage> self(this);
    const QString id = row->id();
    InputStreamCard::Intents intents;
    intents.toggle = [self, id] {
        // After the press has been handled: the toggle rebuilds the card that took it.
        QTimer::singleShot(0, self, [self, id] {
            if (self) {
                self->m_env.controller->toggleExpanded(id);
            }
        });
    };
    intents.openMenu = [self, id](QWidget* anchor) {
        if (self) {
            self->openMenu(anchor, id);
        }
    };
    return GoalsPageParts::rowCell(new InputStreamCard(std::move(data), std::move(intents)), 4);
}

void InputStreamsPage::openMenu(QWidget* anchor, const QString& id)
{
    const InputStreamRow* row = nullptr;
    for (const InputStreamRow& stream : m_env.controller->streams()) {
        if (stream.id() == id) {
            row = &stream;
        }
    }
    if (!row) {
        return;
    }
    QList<ElegantPopupItem> items;
    for (const StreamAction action : InputStreamsController::menuActions(*row)) {
        ElegantPopupItem item;
        item.value = int(action);
        switch (action) {
        case StreamAction::pause:
            item.label = QStringLiteral("Pause");
            item.icon = AppIcons::pause;
            break;
        case StreamAction::resume:
            item.label = QStringLiteral("Resume");
            item.icon = AppIcons::play;
            break;
        case StreamAction::changeCadence:
            item.label = QStringLiteral("Change cadence");
            item.icon = AppIcons::clock;
            break;
        case StreamAction::stop:
            item = destructivePopupItem(int(action), QStringLiteral("Stop watching"),
                                        AppIcons::eyeOff);
            break;
        }
        items.append(item);
    }
    if (items.isEmpty()) {
        return;
    }
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    showElegantPopup(
        anchor, items, this,
        [this, id](const QVariant& value) {
            InputStreamsController& c = *m_env.controller;
            switch (StreamAction(value.toInt())) {
            case StreamAction::pause:
                AsyncErrors::detach(c.pause(id));
                break;
            case StreamAction::resume:
                AsyncErrors::detach(c.resume(id));
                break;
            case StreamAction::changeCadence:
                AsyncErrors::detach(promptCadence(id));
                break;
            case StreamAction::stop:
                AsyncErrors::detach(stop(id));
                break;
            }
        },
        options);
}

QCoro::Task<void> InputStreamsPage::promptCadence(QString id)
{
    qint64 current = 60;
    for (const InputStreamRow& stream : m_env.controller->streams()) {
        if (stream.id() == id) {
            current = InputStreamsController::currentCadence(stream);
        }
    }
    QPointer<InputStreamsPage> self(this);
    auto* choices = new QWidget;
    choices->setObjectName(QStringLiteral("streamsCadenceChoices"));
    auto* column = new QVBoxLayout(choices);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QPointer<QWidget> body(choices);
    QWidget* markedChoice = nullptr;
    for (const qint64 minutes : InputStreamText::cadenceChoices()) {
        const bool marked = minutes == current;
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(10);
        if (marked) {
            row->addWidget(new LineIconView(AppIcons::circleCheck, 18, streamsAccent));
        } else {
            row->addWidget(new LineIconView(AppIcons::circle, 18, streamsSecondary));
        }
        row->addWidget(
            new StyledTextLabel(InputStreamText::cadenceChoiceLabel(minutes),
                                marked ? TextStyles::labelStrong : TextStyles::labelMedium),
            1);
        auto* button = new TextActionButton(content, [body, minutes] {
            if (body) {
                if (ElegantRoute* route = ElegantRoute::of(body)) {
                    route->pop(QVariant::fromValue(minutes));
                }
            }
        });
        button->setObjectName(QStringLiteral("streamsCadenceChoice"));
        button->setAccessibleName(InputStreamText::cadenceChoiceLabel(minutes));
        button->setPadding({0, 0, 0, 0});
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        column->addWidget(button);
        if (marked) {
            markedChoice = button;
        }
    }
    // A dialog: Escape or a tap outside dismisses it, the focus starts on the marked choice.
    auto* surface = new ElegantDialogSurface(nullptr);
    surface->setContent(ElegantDialogSurface::makeColumn(
        {ElegantDialogSurface::makeTitle(QStringLiteral("How often should I check this?")),
         choices},
        {12}));
    if (markedChoice) {
        surface->setMainAction({}, markedChoice);
    }
    auto asking = ElegantDialogSurface::run(this, surface, {});
    const std::optional<QVariant> chosen = co_await std::move(asking);
    if (!self || !chosen || !chosen->isValid()) {
        co_return;
    }
    auto changing = m_env.controller->changeCadence(std::move(id), chosen->toLongLong());
    co_await std::move(changing);
}

QCoro::Task<void> InputStreamsPage::stop(QString id)
{
    QString name;
    for (const InputStreamRow& stream : m_env.controller->streams()) {
        if (stream.id() == id) {
            name = stream.name();
        }
    }
    QPointer<InputStreamsPage> self(this);
    ElegantConfirmOptions options;
    options.body = QStringLiteral(
        "I'll stop checking this source. You can ask me to watch it again any time.");
    options.cancelLabel = QStringLiteral("Keep watching");
    options.destructive = true;
    auto asking = showElegantConfirm(this, QStringLiteral("Stop watching ") + name + u'?',
                                     QStringLiteral("Stop watching"), options);
    const std::optional<bool> confirmed = co_await std::move(asking);
    if (!self || confirmed != true) {
        co_return;
    }
    auto stopping = m_env.controller->stop(std::move(id));
    co_await std::move(stopping);
}

void InputStreamsPage::watchNewSource()
{
    if (m_env.focusComposer) {
        m_env.focusComposer(QStringLiteral("Watch the "));
    }
}

void InputStreamsPage::openRules()
{
    if (m_env.push) {
        m_env.push(m_env.controller->rulesLocation());
    }
}
