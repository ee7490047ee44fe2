#include "widgets/pending_action/pending_action_review_list.h"

#include "models/pending_action_record.h"
#include "services/net/repository_conventions.h"
#include "state/navigation_sink.h"
#include "state/pending_review_list_controller.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/pagination/loading_indicator.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "widgets/pending_action/pending_action_contents.h"
#include "widgets/pending_action/pending_action_parts.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace PendingActionParts;
namespace Rows = PendingActionRows;
namespace Record = PendingActionRecord;

namespace {

using Json = nlohmann::ordered_json;
using RowAction = PendingReviewListController::RowAction;

const AppIcon& reviewIconFor(Rows::Icon icon)
{
    switch (icon) {
    case Rows::Icon::star:
        return AppIcons::star;
    case Rows::Icon::mail:
        return AppIcons::mail;
    case Rows::Icon::target:
        return AppIcons::target;
    case Rows::Icon::check:
        return AppIcons::checkCircle;
    case Rows::Icon::eye:
        return AppIcons::eye;
    case Rows::Icon::decisionDraft:
        return AppIcons::lightbulb;
    case Rows::Icon::plug:
        return AppIcons::link;
    case Rows::Icon::person:
        return AppIcons::user;
    case Rows::Icon::document:
        return AppIcons::fileText;
    case Rows::Icon::calendar:
        return AppIcons::calendar;
    case Rows::Icon::pause:
        return AppIcons::alarmClock;
    case Rows::Icon::none:
    case Rows::Icon::send:
        break;
    }
    return AppIcons::send;
}

ColorSource reviewAccent()
{
    return [](const QWidget* w) { return AppTheme::tokens(w).accent; };
}

// The icon on a small tinted square.
QWidget* reviewIconSquare(QWidget* glyph)
{
    auto* square = new TintBox(
        [](const QWidget* w) {
            return AppTheme::withOpacity(brandInk()(w), AppTheme::isDark(w) ? 0.18 : 0.12);
        },
        {}, 8, QMarginsF(7, 7, 7, 7));
    square->body()->addWidget(glyph, 0, Qt::AlignCenter);
    return square;
}

QWidget* reviewSelectionMark(bool selected)
{
    auto* mark = selected ? new LineIconView(AppIcons::circleCheck, 20, reviewAccent())
                          : new LineIconView(AppIcons::circle, 20, secondaryText());
    mark->setObjectName(selected ? QStringLiteral("reviewMarkSelected")
                                 : QStringLiteral("reviewMarkEmpty"));
    mark->setAccessibleName(selected ? QStringLiteral("Selected") : QStringLiteral("Not selected"));
    return mark;
}

ElegantToneChip* reviewCriticalChip()
{
    auto* chip = new ElegantToneChip(QStringLiteral("Time-sensitive"), ElegantTone::critical);
    chip->setAccessibleName(QStringLiteral("Time-sensitive"));
    return chip;
}

QHBoxLayout* reviewRowLayout(QWidget* row, double spacing = 10)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(spacing));
    return layout;
}

QString reviewPath(const char* prefix, const QString& id)
{
    return QString::fromLatin1(prefix) + RepositoryConventions::pathSegment(id);
}

} // namespace

PendingActionReviewList::PendingActionReviewList(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("pendingActionReviewList"));
    if (!m_inputs.push) {
        m_inputs.push = [](const QString& location) { NavigationSink::instance().push(location); };
    }
    if (!m_inputs.openExternal) {
        m_inputs.openExternal = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }
    QPointer<PendingActionReviewList> self(this);
    PendingReviewListController::Environment env;
    env.confirm = [self](Rows::Confirmation ask) -> QCoro::Task<bool> {
        if (!self) {
            co_return false;
        }
        ElegantConfirmOptions options;
        options.body = ask.body;
        options.destructive = ask.destructive;
        const std::optional<bool> answer =
            co_await showElegantConfirm(self, ask.title, ask.confirmLabel, std::move(options));
        co_return answer == true;
    };
    env.onRemoved = [self](const QString& id) {
        if (self && self->m_inputs.onRemoved) {
            self->m_inputs.onRemoved(id);
        }
    };
    env.onRefresh = [self]() -> QCoro::Task<void> {
        if (self && self->m_inputs.onRefresh) {
            const auto refresh = self->m_inputs.onRefresh;
            co_await refresh();
        }
    };
    m_controller = std::make_unique<PendingReviewListController>(std::move(env));
    connect(m_controller.get(), &PendingReviewListController::changed, this, [this] { refresh(); });
    connect(m_controller.get(), &PendingReviewListController::toastRequested, this,
            [this](const QString& title, const QString& message, ToastVariant variant) {
                showToast(this, title, message, variant);
            });

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_list = new LazyListView;
    m_list->setObjectName(QStringLiteral("reviewListView"));
    m_list->setPadding(QMarginsF(0, 4, 0, 16));
    m_list->setRowBuilder([this](int index) { return buildRow(index); });
    m_list->setOnRefresh([self]() -> QCoro::Task<void> {
        if (self && self->m_inputs.onRefresh) {
            const auto refresh = self->m_inputs.onRefresh;
            co_await refresh();
        }
    });
    m_layout->addWidget(m_list, 1);
    m_controller->setItems(m_inputs.items, m_inputs.hasMore);
}

PendingActionReviewList::~PendingActionReviewList() = default;

void PendingActionReviewList::setItems(QList<Json> items, bool hasMore)
{
    m_controller->setItems(std::move(items), hasMore);
}

void PendingActionReviewList::refresh()
{
    const PendingReviewListController& c = *m_controller;
    m_rows = Rows::renderRows(c.items());

    if (m_selectRow) {
        m_selectRow->hide();
        m_selectRow->deleteLater();
    }
    const QString toggleLabel =
        c.selectionMode() ? QStringLiteral("Done") : QStringLiteral("Select");
    QPointer<PendingReviewListController> controller(m_controller.get());
    auto* toggle =
        new TextActionButton(toggleLabel, TextStyles::labelStrong, brandInk(), [controller] {
            if (controller) {
                controller->toggleSelectionMode();
            }
        });
    toggle->setObjectName(QStringLiteral("reviewSelectToggle"));
    toggle->setAccessibleName(toggleLabel);
    toggle->setPadding(QMarginsF(10, 6, 10, 6));
    m_selectRow = endAligned({toggle});
    m_layout->insertWidget(0, m_selectRow);

    if (m_bulkBar) {
        m_bulkBar->hide();
        m_bulkBar->deleteLater();
        m_bulkBar = nullptr;
    }
    if (c.selectionMode()) {
        m_bulkBar = buildBulkBar();
        m_layout->addWidget(m_bulkBar);
    }

    const int count = int(m_rows.size()) + (c.hasMore() ? 1 : 0);
    m_list->setRowCount(count);
    for (int index : m_list->builtRows()) {
        m_list->rebuildRow(index);
    }
}

QWidget* PendingActionReviewList::buildRow(int index)
{
    if (index >= m_rows.size()) {
        // The load-more row: the host is asked after this frame, while the list still exists.
        auto* holder = new QWidget;
        holder->setObjectName(QStringLiteral("reviewLoadMoreRow"));
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 12, 0, 12);
        layout->addWidget(new LoadingIndicator(24, 2.5), 0, Qt::AlignHCenter);
        QTimer::singleShot(0, this, [this] {
            if (m_inputs.onLoadMore) {
                m_inputs.onLoadMore();
            }
        });
        return holder;
    }
    const Rows::ReviewRow& row = m_rows.at(index);
    QWidget* content = row.isGroup ? buildGroupCard(row.group) : buildCard(row.item);
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(content);
    return holder;
}

void PendingActionReviewList::openDetail(const QString& id)
{
    if (!id.isEmpty()) {
        m_inputs.push(reviewPath("/pending-action/", id));
    }
}

void PendingActionReviewList::tapRow(const QString& id)
{
    if (m_controller->rowAction(id) != RowAction::none) {
        return;
    }
    if (m_controller->selectionMode()) {
        m_controller->toggleSelected(id);
        return;
    }
    openDetail(id);
}

QWidget* PendingActionReviewList::buildDecisionButtons(const Json& record, bool broadcast)
{
    const QString id = Rows::idOf(record);
    const RowAction action = m_controller->rowAction(id);
    const bool inFlight = action != RowAction::none;
    QPointer<PendingReviewListController> controller(m_controller.get());
    const auto respond = [controller, id, broadcast](bool approve) {
        return [controller, id, broadcast, approve] {
            if (controller) {
                AsyncErrors::detach(controller->respondToItem(id, broadcast, approve));
            }
        };
    };
    auto* decline =
        new CleanButton(QStringLiteral("Decline"), CleanButtonVariant::outline,
                        inFlight || id.isEmpty() ? std::function<void()>() : respond(false));
    decline->setObjectName(QStringLiteral("reviewDecline"));
    decline->setAccessibleName(QStringLiteral("Decline"));
    decline->setPadding(QMarginsF(16, 8, 16, 8));
    decline->setLoading(action == RowAction::decline);
    CleanButton* primary = nullptr;
    if (!broadcast && Rows::needsChannelChoice(record)) {
        QPointer<PendingActionReviewList> self(this);
        primary = new CleanButton(
            QStringLiteral("Choose reply"), CleanButtonVariant::primary,
            inFlight || id.isEmpty() ? std::function<void()>() : [self, id] {
                if (self) {
                    self->openDetail(id);
                }
            });
        primary->setObjectName(QStringLiteral("reviewChooseReply"));
        primary->setAccessibleName(QStringLiteral("Choose reply"));
    } else {
        primary =
            new CleanButton(QStringLiteral("Approve"), CleanButtonVariant::primary,
                            inFlight || id.isEmpty() ? std::function<void()>() : respond(true));
        primary->setObjectName(QStringLiteral("reviewApprove"));
        primary->setAccessibleName(QStringLiteral("Approve"));
        primary->setLoading(action == RowAction::approve);
    }
    primary->setPadding(QMarginsF(16, 8, 16, 8));
    return endAligned({decline, primary});
}

QWidget* PendingActionReviewList::buildCard(const Json& record)
{
    const QString id = Rows::idOf(record);
    const QString type = Record::actionType(record);
    const Rows::Projection projection = Rows::project(type, record);
    auto* card = new ElegantCard;
    card->setObjectName(QStringLiteral("reviewCard:") + id);
    card->setAccessibleName(projection.title);
    QVBoxLayout* body = card->bodyLayout();
    body->setSpacing(0);

    auto* header = new QWidget;
    QHBoxLayout* headerLayout = reviewRowLayout(header);
    if (m_controller->selectionMode()) {
        headerLayout->addWidget(reviewSelectionMark(m_controller->isSelected(id)), 0,
                                Qt::AlignVCenter);
    }
    headerLayout->addWidget(
        reviewIconSquare(new LineIconView(reviewIconFor(projection.icon), 18, brandInk())), 0,
        Qt::AlignTop);
    auto* titles = column(2);
    auto* title = text(projection.title, TextStyles::rowHeading);
    title->setObjectName(QStringLiteral("reviewCardTitle"));
    columnLayout(titles)->addWidget(title);
    const QString platform = Record::text(record, "platform").toUpper();
    if (!platform.isEmpty()) {
        auto* platformLabel = text(platform, TextStyles::overline, secondaryText());
        platformLabel->setObjectName(QStringLiteral("reviewCardPlatform"));
        columnLayout(titles)->addWidget(platformLabel);
    }
    headerLayout->addWidget(titles, 1);
    body->addWidget(header);

    if (!projection.summary.isEmpty()) {
        addGap(body, 10);
        auto* summary =
            new ClampedTextLabel(projection.summary, TextStyles::cardText, secondaryText(), 2);
        summary->setObjectName(QStringLiteral("reviewCardSummary"));
        summary->setAccessibleName(projection.summary);
        body->addWidget(summary);
    }
    const QString strategyId = Record::text(record, "strategyId");
    if (!strategyId.isEmpty()) {
        addGap(body, 10);
        QPointer<PendingActionReviewList> self(this);
        auto* chip = new ElegantToneChip(QStringLiteral("From a strategy"), ElegantTone::neutral);
        auto* chipButton = new TextActionButton(chip, [self, strategyId] {
            if (self) {
                self->m_inputs.push(reviewPath("/strategies/", strategyId));
            }
        });
        chipButton->setObjectName(QStringLiteral("reviewStrategyChip"));
        chipButton->setAccessibleName(QStringLiteral("From a strategy"));
        chipButton->setPadding(QMarginsF());
        body->addWidget(leftAligned(chipButton));
    }
    addGap(body, 10);
    auto* footer = new QWidget;
    QHBoxLayout* footerLayout = reviewRowLayout(footer, 6);
    // A record without a readable time shows no clock beside an empty age.
    const QString when = Rows::formatDate(Record::text(record, "createdAt"));
    if (!when.isEmpty()) {
        footerLayout->addWidget(new LineIconView(AppIcons::clock, 14, secondaryText()), 0,
                                Qt::AlignVCenter);
        auto* age = text(when, TextStyles::caption, secondaryText(), false);
        age->setObjectName(QStringLiteral("reviewCardAge"));
        footerLayout->addWidget(age, 0, Qt::AlignVCenter);
    }
    footerLayout->addStretch(1);
    if (!Rows::isTerminal(record)) {
        footerLayout->addWidget(
            buildDecisionButtons(record, type == QLatin1String("BROADCAST_POST")));
    }
    body->addWidget(footer);

    QPointer<PendingActionReviewList> self(this);
    card->setOnTap([self, id] {
        if (self) {
            self->tapRow(id);
        }
    });
    return card;
}

QWidget* PendingActionReviewList::buildGroupCard(const Rows::EngagementGroup& group)
{
    auto* card = new ElegantCard;
    card->setObjectName(QStringLiteral("reviewGroup:") + group.key);
    const bool critical = group.isCritical();
    if (critical) {
        card->setAccent(elegantToneColor(ElegantTone::critical));
    }
    QVBoxLayout* body = card->bodyLayout();
    body->setSpacing(0);

    auto* header = new QWidget;
    QHBoxLayout* headerLayout = reviewRowLayout(header);
    const QString platform =
        group.items.isEmpty() ? QString() : Rows::platformOf(group.items.first());
    headerLayout->addWidget(
        reviewIconSquare(PendingActionContents::platformGlyph(platform, secondaryText(), 18)), 0,
        Qt::AlignTop);
    auto* titles = column(4);
    const Rows::PostPreview preview = Rows::postPreview(group);
    QPointer<PendingActionReviewList> self(this);
    if (!preview.text.isEmpty()) {
        auto* post = new ClampedTextLabel(preview.text, TextStyles::rowTitle, primaryText(), 2);
        post->setObjectName(QStringLiteral("reviewGroupPost"));
        post->setAccessibleName(preview.text);
        columnLayout(titles)->addWidget(post);
    } else if (!preview.url.isEmpty()) {
        auto* linkRow = new QWidget;
        QHBoxLayout* linkLayout = reviewRowLayout(linkRow, 6);
        linkLayout->addWidget(new LineIconView(AppIcons::link, 14, brandInk()));
        linkLayout->addWidget(text(QStringLiteral("View the original post"),
                                   TextStyles::labelEmphasis, brandInk(), false));
        const QString url = preview.url;
        auto* link = new TextActionButton(linkRow, [self, url] {
            if (!self) {
                return;
            }
            // Only a web address goes to the system.
            const QUrl parsed(url.trimmed(), QUrl::StrictMode);
            const QString scheme = parsed.scheme().toLower();
            if (parsed.isValid() && !parsed.host().isEmpty() &&
                (scheme == QLatin1String("https") || scheme == QLatin1String("http"))) {
                self->m_inputs.openExternal(parsed);
            }
        });
        link->setObjectName(QStringLiteral("reviewGroupPostLink"));
        link->setAccessibleName(QStringLiteral("View the original post"));
        columnLayout(titles)->addWidget(leftAligned(link));
    } else {
        auto* missing =
            text(QStringLiteral("Post text not available"), TextStyles::rowTitle, fadedText());
        missing->setObjectName(QStringLiteral("reviewGroupPost"));
        columnLayout(titles)->addWidget(missing);
    }
    if (critical) {
        columnLayout(titles)->addWidget(leftAligned(reviewCriticalChip()));
    }
    auto* countLine = text(Rows::groupCountLine(group), TextStyles::caption, secondaryText());
    countLine->setObjectName(QStringLiteral("reviewGroupCount"));
    columnLayout(titles)->addWidget(countLine);
    headerLayout->addWidget(titles, 1);
    body->addWidget(header);

    if (group.items.size() > 1) {
        addGap(body, 10);
        const bool busy = m_controller->bulkBusy();
        QPointer<PendingReviewListController> controller(m_controller.get());
        const QString label = QStringLiteral("Approve all (") +
                              QString::number(group.items.size()) + QLatin1Char(')');
        auto* approveAll = new CleanButton(
            label, CleanButtonVariant::primary,
            busy ? std::function<void()>() : [controller, group] {
                if (controller) {
                    AsyncErrors::detach(controller->approveGroup(group));
                }
            });
        approveAll->setObjectName(QStringLiteral("reviewGroupApproveAll"));
        approveAll->setAccessibleName(label);
        approveAll->setPadding(QMarginsF(16, 8, 16, 8));
        approveAll->setLoading(m_controller->approvingGroupKey() == group.key);
        body->addWidget(endAligned({approveAll}));
    }
    addGap(body, 12);
    auto* divider = new TintBox(
        [](const QWidget* w) { return AppTheme::withOpacity(AppTheme::txtPrimary(w), 0.08); }, {},
        0, QMarginsF());
    divider->setFixedHeight(1);
    body->addWidget(divider);
    for (int i = 0; i < group.items.size(); ++i) {
        body->addWidget(buildThreadedRow(group.items.at(i), i));
    }
    return card;
}

QWidget* PendingActionReviewList::buildThreadedRow(const Json& record, int position)
{
    const QString id = Rows::idOf(record);
    const Json payload = Record::payload(record);
    const bool expanded = m_controller->isExpanded(id);
    auto* row = new ElegantCard;
    row->setObjectName(QStringLiteral("reviewThreadRow:") + id);
    row->setElevation(ElegantElevation::flat);
    row->setPadding(QMarginsF(10, 10, 10, 10));
    row->setRadius(4);
    auto* inner = new TintBox(position % 2 == 1 ? ColorSource([](const QWidget* w) {
                                  return AppTheme::withOpacity(AppTheme::txtPrimary(w), 0.04);
                              })
                                                : ColorSource(),
                              {}, 4, QMarginsF(8, 8, 8, 8));
    QVBoxLayout* body = inner->body();
    body->setSpacing(0);

    auto* top = new QWidget;
    QHBoxLayout* topLayout = reviewRowLayout(top, 8);
    if (m_controller->selectionMode()) {
        topLayout->addWidget(reviewSelectionMark(m_controller->isSelected(id)), 0,
                             Qt::AlignVCenter);
    }
    const QString author = Rows::threadAuthorLine(record);
    if (!author.isEmpty()) {
        auto* authorLabel = text(author, TextStyles::labelStrong, primaryText(), false);
        authorLabel->setObjectName(QStringLiteral("reviewThreadAuthor"));
        topLayout->addWidget(authorLabel, 0, Qt::AlignVCenter);
    }
    if (Rows::isCritical(record)) {
        topLayout->addWidget(reviewCriticalChip(), 0, Qt::AlignVCenter);
    }
    topLayout->addStretch(1);
    QPointer<PendingReviewListController> controller(m_controller.get());
    auto* expand = new TextActionButton(
        new LineIconView(expanded ? AppIcons::chevronUp : AppIcons::chevronDown, 18,
                         secondaryText()),
        [controller, id] {
            if (controller) {
                controller->toggleExpanded(id);
            }
        });
    expand->setObjectName(QStringLiteral("reviewThreadExpand"));
    expand->setAccessibleName(expanded ? QStringLiteral("Show less") : QStringLiteral("Show more"));
    topLayout->addWidget(expand, 0, Qt::AlignVCenter);
    body->addWidget(top);

    const std::optional<int> lines = expanded ? std::nullopt : std::optional<int>(4);
    const QString comment = Record::text(payload, "commentText");
    if (!comment.isEmpty()) {
        addGap(body, 4);
        auto* commentLabel =
            new ClampedTextLabel(comment, TextStyles::cardText, secondaryText(), lines);
        commentLabel->setObjectName(QStringLiteral("reviewThreadComment"));
        commentLabel->setAccessibleName(comment);
        body->addWidget(commentLabel);
    }
    addGap(body, 8);
    const QString draft = Record::text(payload, "draftText");
    auto* reply =
        new TintBox([](const QWidget* w) { return AppTheme::withOpacity(brandInk()(w), 0.06); }, {},
                    6, QMarginsF(10, 8, 10, 8));
    auto* replyLabel = new ClampedTextLabel(
        draft.isEmpty() ? QStringLiteral("Still working on a reply for this one.") : draft,
        TextStyles::cardText, draft.isEmpty() ? fadedText() : primaryText(), lines);
    replyLabel->setObjectName(QStringLiteral("reviewThreadReply"));
    replyLabel->setAccessibleName(replyLabel->text());
    reply->body()->addWidget(replyLabel);
    body->addWidget(reply);
    if (!Rows::isTerminal(record)) {
        addGap(body, 8);
        body->addWidget(buildDecisionButtons(record, false));
    }
    row->bodyLayout()->addWidget(inner);
    QPointer<PendingActionReviewList> self(this);
    row->setOnTap([self, id] {
        if (self) {
            self->tapRow(id);
        }
    });
    row->setAccessibleName(author.isEmpty() ? QStringLiteral("Comment reply") : author);
    return row;
}

QWidget* PendingActionReviewList::buildBulkBar()
{
    const PendingReviewListController& c = *m_controller;
    const bool busy = c.bulkBusy();
    const int n = int(c.items().size());
    const int s = int(c.selectedIds().size());
    QPointer<PendingReviewListController> controller(m_controller.get());
    const auto run = [controller](auto call) {
        return [controller, call] {
            if (controller) {
                AsyncErrors::detach(call(*controller));
            }
        };
    };
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("reviewBulkBar"));
    auto* layout = new QVBoxLayout(bar);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(0);
    const QString approveLabel = busy ? QStringLiteral("Working…") : QStringLiteral("Approve all");
    auto* approveAll = new CleanButton(
        approveLabel, CleanButtonVariant::primary,
        !busy && n > 0 ? run([](PendingReviewListController& x) { return x.approveAll(); })
                       : std::function<void()>());
    approveAll->setObjectName(QStringLiteral("bulkApproveAll"));
    approveAll->setAccessibleName(approveLabel);
    const QString selectedLabel =
        s == 0 ? QStringLiteral("Approve selected")
               : QStringLiteral("Approve selected (") + QString::number(s) + QLatin1Char(')');
    auto* approveSelected = new CleanButton(
        selectedLabel, CleanButtonVariant::outline,
        !busy && s > 0 ? run([](PendingReviewListController& x) { return x.approveSelected(); })
                       : std::function<void()>());
    approveSelected->setObjectName(QStringLiteral("bulkApproveSelected"));
    approveSelected->setAccessibleName(selectedLabel);
    auto* buttons = new QWidget;
    QHBoxLayout* buttonRow = reviewRowLayout(buttons, 12);
    buttonRow->addWidget(approveAll, 1);
    buttonRow->addWidget(approveSelected, 1);
    layout->addWidget(buttons);
    addGap(layout, 6);
    auto* declineAll = new TextActionButton(
        QStringLiteral("Decline all"), TextStyles::labelStrong, secondaryText(),
        !busy && n > 0 ? run([](PendingReviewListController& x) { return x.declineAll(); })
                       : std::function<void()>());
    declineAll->setObjectName(QStringLiteral("bulkDeclineAll"));
    declineAll->setAccessibleName(QStringLiteral("Decline all"));
    declineAll->setPadding(QMarginsF(10, 6, 10, 6));
    layout->addWidget(endAligned({declineAll}));
    return bar;
}
