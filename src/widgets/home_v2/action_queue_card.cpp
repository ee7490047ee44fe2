#include "widgets/home_v2/action_queue_card.h"

#include "models/action_queue_rules.h"
#include "services/net/dio_exception.h"
#include "services/net/repository_conventions.h"
#include "services/rest/pending_actions/decision_approve_error.h"
#include "services/rest/pending_actions/decision_compose_error.h"
#include "state/domain_services/contact_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/home_queue_colours.h"
#include "theme/home_tile_colours.h"
#include "theme/provider_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/settled.h"
#include "utils/text_controller.h"
#include "widgets/home_v2/recipient_ask.h"
#include "widgets/home_v2/tile_parts.h"
#include "widgets/pending_action/pending_action_parts.h"

#include <QTimer>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {
namespace QueueParts {

using namespace TileParts;
namespace Rules = ActionQueueRules;

const QString kSendFailed = QStringLiteral("Could not send. Please try again.");
const QString kSomethingWrong = QStringLiteral("Something went wrong. Try again.");

const Colour kRowError = [](const QWidget*) { return HomeQueueColours::rowError(); };
const Colour kSent = [](const QWidget*) { return HomeQueueColours::sent(); };

ClampedTextLabel* italic(const QString& value, const TextStyle& style, Colour colour)
{
    auto* label = new ClampedTextLabel(value, style, std::move(colour));
    label->setItalic(true);
    return label;
}

StyledTextLabel* small(const QString& value, Colour colour, int weight = 400)
{
    return text(value, TextStyles::caption.withWeight(weight), std::move(colour), true);
}

// A quiet action: a 14-pixel icon and a small medium label in the secondary colour.
InkTapSurface* ghostAction(const QString& label, const AppIcon& icon, std::function<void()> onTap)
{
    auto* surface = new InkTapSurface;
    surface->setRadius(CornerRadii::all(4));
    surface->setAccessibleName(label);
    auto* line = row(surface, 6, 4, 6, 4, 4);
    line->addWidget(new LineIconView(icon, 14, kSecondary));
    line->addWidget(fitted(label, TextStyles::captionEmphasis, kSecondary));
    if (onTap) {
        surface->setOnTap(std::move(onTap));
    } else {
        surface->setEnabled(false);
    }
    surface->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return surface;
}

// A pill filled with the accent: a small semi-bold white label and a 12-pixel white icon.
InkTapSurface* accentAction(const QString& label, QColor colour, std::function<void()> onTap,
                            const AppIcon& icon = AppIcons::arrowRight)
{
    auto* surface = new InkTapSurface;
    surface->setRadius(CornerRadii::all(4));
    surface->setAccessibleName(label);
    auto* outer = row(surface, 0, 0, 0, 0);
    auto* fill = new FilledBlock(fixed(colour), {}, 4);
    auto* line = row(fill, 12, 6, 12, 6, 6);
    const Colour white = [](const QWidget*) { return HomeTileColours::onAccent(); };
    line->addWidget(fitted(label, TextStyles::caption.withWeight(600), white));
    line->addWidget(new LineIconView(icon, 12, white));
    outer->addWidget(fill);
    if (onTap) {
        surface->setOnTap(std::move(onTap));
    } else {
        surface->setEnabled(false);
    }
    surface->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return surface;
}

QWidget* miniBadge(const QString& label, Colour colour)
{
    auto* fill = new FilledBlock(
        [colour](const QWidget* w) {
            QColor c = colour(w);
            c.setAlphaF(0.14);
            return c;
        },
        {}, 4);
    auto* line = row(fill, 6, 2, 6, 2);
    line->addWidget(fitted(label, TextStyles::chipTag.withSpacing(0.3).withHeight(1.3), colour));
    fill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return fill;
}

QWidget* spinner(QColor colour)
{
    auto* spin = new IndeterminateSpinner(16, 2);
    spin->setColor(colour);
    spin->setAccessibleName(QStringLiteral("Working"));
    return spin;
}

// The channel glyph, 16 pixels.
QWidget* channelGlyph(const QString& channel, Colour colour)
{
    if (channel == QLatin1String("whatsapp")) {
        if (const std::optional<QString> asset = providerIconAsset(QStringLiteral("whatsapp"))) {
            return new AssetIconView(*asset, 16, std::move(colour));
        }
        return new LineIconView(AppIcons::messageCircle, 16, std::move(colour));
    }
    if (channel == QLatin1String("email")) {
        return new LineIconView(AppIcons::mail, 16, std::move(colour));
    }
    if (channel == QLatin1String("voice")) {
        return new LineIconView(AppIcons::smartphone, 16, std::move(colour));
    }
    return new LineIconView(AppIcons::messageSquare, 16, std::move(colour));
}

QWidget* channelButton(const ActionOption& option, QColor accent, bool unavailable, bool suggested,
                       std::function<void()> onTap)
{
    auto* surface = new InkTapSurface;
    surface->setRadius(CornerRadii::all(999));
    surface->setAccessibleName(option.label.isEmpty() ? option.channel : option.label);
    surface->setToolTip(option.label);
    auto* outer = row(surface, 0, 0, 0, 0);
    auto* fill = new FilledBlock(
        [accent, suggested](const QWidget*) {
            QColor c = accent;
            c.setAlphaF(suggested ? 0.14 : 0.0);
            return c;
        },
        {}, 999);
    auto* line = row(fill, 6, 6, 6, 6);
    line->addWidget(channelGlyph(option.channel, unavailable ? kTertiary : kSecondary));
    outer->addWidget(fill);
    if (unavailable) {
        surface->setEnabled(false);
    } else {
        surface->setOnTap(std::move(onTap));
    }
    surface->setObjectName(QStringLiteral("channel:") + option.channel);
    surface->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return surface;
}

// The accent as text and marks, lifted in the dark theme so it stays readable.
Colour accentInk(QColor accent)
{
    return [accent](const QWidget* w) { return AppTheme::accentText(w, accent); };
}

// The row's dot, lined up with the first line of its title.
QWidget* rowDot(Colour colour)
{
    auto* box = new QWidget;
    auto* layout = column(box, 0, 7, 0, 0);
    layout->addWidget(dot(std::move(colour)));
    layout->addStretch(1);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return box;
}

QString trimmedOr(const std::optional<QString>& value, const QString& fallback)
{
    const QString trimmed = value.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

// The message of a failed reply, else the fallback.
QString failureText(const std::exception_ptr& failure, const QString& fallback)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DioException& error) {
        if (error.response()) {
            return Rules::replyMessage(error.response()->bytes()).value_or(fallback);
        }
    } catch (...) {
    }
    return fallback;
}

} // namespace QueueParts
} // namespace

using namespace QueueParts;

QList<ActionQueueCard::HoldChoice> ActionQueueCard::holdChoices()
{
    using std::chrono::seconds;
    return {{QStringLiteral("In an hour"), seconds(3600)},
            {QStringLiteral("In 12 hours"), seconds(43200)},
            {QStringLiteral("Tomorrow"), seconds(86400)},
            {QStringLiteral("Next week"), seconds(604800)},
            {QStringLiteral("Next month"), seconds(2592000)}};
}

ActionQueueCard::ActionQueueCard(ActionQueue queue, QColor accent,
                                 std::function<void(const QString&)> onOpenRoute,
                                 std::shared_ptr<const HomeCardRequests> requests, QWidget* parent)
    : QWidget(parent)
    , m_queue(std::move(queue))
    , m_accent(accent)
    , m_requests(std::move(requests))
    , m_onOpenRoute(std::move(onOpenRoute))
{
    setObjectName(QStringLiteral("actionQueueCard"));
    if (m_queue.suppressed) {
        m_suppressedId = m_queue.suppressed->pendingActionId;
    }
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    rebuild();
}

ActionQueueCard::~ActionQueueCard()
{
    for (const QPointer<QTimer>& timer : std::as_const(m_timers)) {
        if (timer) {
            timer->stop();
        }
    }
    qDeleteAll(m_editControllers);
}

void ActionQueueCard::setQueue(ActionQueue queue)
{
    m_queue = std::move(queue);
    const std::optional<QString> notice =
        m_queue.suppressed ? std::optional<QString>(m_queue.suppressed->pendingActionId)
                           : std::nullopt;
    if (notice != m_suppressedId) {
        m_suppressedId = notice;
        m_reopening = false;
        m_reopened = false;
        m_reopenError.reset();
    }
    rebuild();
}

std::optional<ActionItem> ActionQueueCard::ownCopy(const QString& id) const
{
    for (const ActionItem& item : m_queue.items) {
        if (item.id() == id) {
            return item;
        }
    }
    return std::nullopt;
}

QList<ActionItem> ActionQueueCard::effectiveItems() const
{
    QList<ActionItem> items;
    auto* self = const_cast<ActionQueueCard*>(this);
    for (const ActionItem& item : m_queue.items) {
        const auto override = m_overrides.constFind(item.id());
        if (override == m_overrides.constEnd()) {
            items.append(item);
            continue;
        }
        const std::optional<QString> source = m_overrideSourceHashes.value(item.id());
        if (source && *source != Rules::rawHash(item)) {
            // The service sent a newer copy since the compose: it wins.
            self->m_overrides.remove(item.id());
            self->m_overrideSourceHashes.remove(item.id());
            items.append(item);
            continue;
        }
        items.append(*override);
    }
    return items;
}

QList<ActionItem> ActionQueueCard::visibleItems() const
{
    return Rules::visibleItems(effectiveItems(), m_dismissedHashes, m_held);
}

ActionQueueCard::Phase ActionQueueCard::phaseOf(const QString& id) const
{
    return m_phases.value(id, Phase::idle);
}

std::optional<QString> ActionQueueCard::sendError(const QString& id) const
{
    const auto found = m_sendErrors.constFind(id);
    return found == m_sendErrors.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

std::optional<QString> ActionQueueCard::holdError(const QString& id) const
{
    const auto found = m_holdErrors.constFind(id);
    return found == m_holdErrors.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

std::optional<QString> ActionQueueCard::recipientNotice(const QString& id) const
{
    const auto found = m_recipientNotices.constFind(id);
    return found == m_recipientNotices.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

std::optional<ActionQueueCard::ComposeIssue> ActionQueueCard::composeIssue(const QString& id) const
{
    const auto found = m_composeIssues.constFind(id);
    return found == m_composeIssues.constEnd() ? std::nullopt : std::optional<ComposeIssue>(*found);
}

TextController* ActionQueueCard::editController(const QString& id) const
{
    return m_editControllers.value(id, nullptr);
}

QList<int> ActionQueueCard::pendingDismissals() const
{
    QList<int> intervals;
    for (const QPointer<QTimer>& timer : m_timers) {
        if (timer && timer->isActive()) {
            intervals.append(timer->interval());
        }
    }
    return intervals;
}

QStringList ActionQueueCard::bulkLinks() const
{
    return m_bulkLinks;
}

QWidget* ActionQueueCard::rowFor(const QString& id) const
{
    return m_rows.value(id).data();
}

RecipientAsk* ActionQueueCard::recipientAskFor(const QString& id) const
{
    return m_asks.value(id).data();
}

void ActionQueueCard::dismiss(const ActionItem& shown)
{
    QSet<QString>& marks = m_dismissedHashes[shown.id()];
    marks.insert(Rules::contentHash(shown));
    // Clearing the override brings the card's own copy back: it is dismissed too, so that an
    // item sent from its composed copy never shows again to be sent twice.
    if (const std::optional<ActionItem> own = ownCopy(shown.id())) {
        marks.insert(Rules::contentHash(*own));
    }
}

void ActionQueueCard::dropEditor(const QString& id)
{
    m_editing.remove(id);
    if (TextController* controller = m_editControllers.take(id)) {
        controller->deleteLater();
    }
}

void ActionQueueCard::clearItemState(const QString& id)
{
    m_phases.remove(id);
    m_expanded.remove(id);
    dropEditor(id);
    m_composeIssues.remove(id);
    m_overrides.remove(id);
    m_overrideSourceHashes.remove(id);
}

void ActionQueueCard::startDismissal(int ms, std::function<void()> fire)
{
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(ms);
    QPointer<ActionQueueCard> self(this);
    connect(timer, &QTimer::timeout, this, [self, timer, fire = std::move(fire)] {
        if (!self) {
            return;
        }
        self->m_timers.removeAll(timer);
        timer->deleteLater();
        fire();
        self->rebuild();
    });
    m_timers.append(timer);
    timer->start();
}

// ---- Item actions ------------------------------------------------------------------------------

void ActionQueueCard::toggleExpand(const QString& id)
{
    if (!m_expanded.remove(id)) {
        m_expanded.insert(id);
    }
    rebuild();
}

void ActionQueueCard::openDetail(const QString& id)
{
    if (!id.isEmpty() && m_onOpenRoute) {
        m_onOpenRoute(QStringLiteral("/pending-action/") + RepositoryConventions::pathSegment(id));
    }
}

void ActionQueueCard::connectChannel(const ActionItem& item)
{
    const auto& hint = item.fields().connectHint;
    if (hint && !hint->connectRoute.isEmpty() && m_onOpenRoute) {
        m_onOpenRoute(hint->connectRoute);
    }
}

void ActionQueueCard::toggleEdit(const ActionItem& item)
{
    if (m_editing.contains(item.id())) {
        dropEditor(item.id());
    } else {
        m_editing.insert(item.id());
        delete m_editControllers.take(item.id());
        m_editControllers.insert(item.id(),
                                 new TextController(item.fields().draft.value_or(QString())));
    }
    rebuild();
}

QCoro::Task<void> ActionQueueCard::sendDrafted(ActionItem item)
{
    const QString id = item.id();
    const Phase phase = phaseOf(id);
    const QString channel = item.fields().chosenChannel.value_or(QString());
    if (phase != Phase::idle || channel.isEmpty()) {
        co_return;
    }
    const bool placesCall = Rules::canPlaceCall(item);
    std::optional<QString> edited;
    if (m_editing.contains(id)) {
        if (const TextController* controller = m_editControllers.value(id)) {
            const QString text = controller->text().trimmed();
            if (!text.isEmpty() && text != item.fields().draft.value_or(QString()).trimmed()) {
                edited = text;
            }
        }
    }
    m_phases.insert(id, Phase::sending);
    m_sendErrors.remove(id);
    rebuild();
    QPointer<ActionQueueCard> self(this);
    std::optional<QString> failure;
    try {
        QCoro::Task<void> send =
            HomeCardRequests::orNone(m_requests).approveDraft(id, channel, edited);
        co_await std::move(send);
    } catch (const DecisionApproveError& error) {
        failure = trimmedOr(error.operatorMessage(), kSendFailed);
    } catch (...) {
        failure = kSendFailed;
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        m_phases.remove(id);
        m_sendErrors.insert(id, *failure);
        rebuild();
        co_return;
    }
    m_phases.insert(id, Phase::sent);
    rebuild();
    if (placesCall) {
        // The service places the call: the row reads "Calling now" until a new queue comes.
        co_return;
    }
    startDismissal(kDismissMs, [this, item] {
        const ActionItem shown = [&] {
            for (const ActionItem& candidate : effectiveItems()) {
                if (candidate.id() == item.id()) {
                    return candidate;
                }
            }
            return item;
        }();
        dismiss(shown);
        clearItemState(item.id());
    });
}

QCoro::Task<void> ActionQueueCard::handleSendTap(ActionItem item)
{
    if (Rules::canPlaceCall(item)) {
        const QString name = trimmedOr(item.fields().recipientName, QStringLiteral("this contact"));
        const QString phone = trimmedOr(item.fields().recipientPhone, QStringLiteral("them"));
        ElegantConfirmOptions options;
        options.body = QStringLiteral("We will call ") + phone +
                       QStringLiteral(" now and handle this follow-up. You will get the outcome "
                                      "when the call ends.");
        options.cancelLabel = QStringLiteral("Not now");
        QPointer<ActionQueueCard> self(this);
        const QString title = QStringLiteral("Call ") + name + QLatin1Char('?');
        QCoro::Task<std::optional<bool>> ask =
            showElegantConfirm(this, title, QStringLiteral("Call now"), std::move(options));
        const std::optional<bool> answer = co_await std::move(ask);
        if (!self || answer != true) {
            co_return;
        }
    }
    QCoro::Task<void> send = sendDrafted(std::move(item));
    co_await std::move(send);
}

QCoro::Task<void> ActionQueueCard::pickOption(ActionItem item, ActionOption option)
{
    const QString id = item.id();
    if (m_busy.contains(id)) {
        co_return;
    }
    m_busy.insert(id);
    m_composeIssues.remove(id);
    rebuild();
    QPointer<ActionQueueCard> self(this);
    std::optional<ActionItem> updated;
    std::optional<ComposeIssue> issue;
    try {
        QCoro::Task<JsonObject> compose =
            HomeCardRequests::orNone(m_requests).composeDraft(id, option.channel);
        const JsonObject payload = co_await std::move(compose);
        if (self) {
            updated = Rules::applyComposePayload(item, payload.json());
        }
    } catch (const DecisionComposeError& error) {
        issue =
            ComposeIssue{option.channel, Rules::composeErrorMessage(error.error(), error.reason()),
                         Rules::isRetryableCompose(error.error()), error.fallbackChannel()};
    } catch (...) {
        issue = ComposeIssue{option.channel, kSomethingWrong, true, std::nullopt};
    }
    if (!self) {
        co_return;
    }
    m_busy.remove(id);
    if (updated) {
        m_overrides.insert(id, *updated);
        const std::optional<ActionItem> own = ownCopy(id);
        m_overrideSourceHashes.insert(id, own ? std::optional<QString>(Rules::rawHash(*own))
                                              : std::nullopt);
    } else if (issue) {
        m_composeIssues.insert(id, *issue);
    }
    rebuild();
}

QCoro::Task<void> ActionQueueCard::holdItem(ActionItem item, std::chrono::seconds duration)
{
    const QString id = item.id();
    if (m_holding.contains(id)) {
        co_return;
    }
    m_holding.insert(id);
    m_holdErrors.remove(id);
    rebuild();
    const Timestamp until = Timestamp::fromMicrosSinceEpoch(
        Timestamp::nowUtc().toMicrosSinceEpoch() + qint64(duration.count()) * 1000000, true);
    QPointer<ActionQueueCard> self(this);
    std::optional<QString> failure;
    try {
        QCoro::Task<void> hold = HomeCardRequests::orNone(m_requests).holdDraft(id, until);
        co_await std::move(hold);
    } catch (const DecisionApproveError& error) {
        failure = error.message();
    } catch (...) {
        failure = QStringLiteral("Could not put this off. Please try again.");
    }
    if (!self) {
        co_return;
    }
    m_holding.remove(id);
    if (failure) {
        m_holdErrors.insert(id, *failure);
    } else {
        m_held.insert(id);
    }
    rebuild();
}

QCoro::Task<void> ActionQueueCard::cancelEffort(ActionItem item)
{
    QPointer<ActionQueueCard> self(this);
    ElegantConfirmOptions options;
    options.body =
        QStringLiteral("I won't bring this up again unless the amount or the invoices change.");
    options.cancelLabel = QStringLiteral("Not now");
    options.destructive = true;
    QCoro::Task<std::optional<bool>> ask =
        showElegantConfirm(this, QStringLiteral("Drop this follow-up?"), QStringLiteral("Drop it"),
                           std::move(options));
    const std::optional<bool> answer = co_await std::move(ask);
    const QString id = item.id();
    if (!self || answer != true || id.isEmpty()) {
        co_return;
    }
    auto rejecting = settle([&] {
        return HomeCardRequests::orNone(m_requests)
            .rejectAction(id, QStringLiteral("Declined from the action card"));
    });
    const std::exception_ptr failure = (co_await std::move(rejecting)).failure;
    if (!self) {
        co_return;
    }
    if (failure) {
        showError(this, QStringLiteral("Couldn't drop this"),
                  failureText(failure, QStringLiteral("Please try again.")));
        co_return;
    }
    dismiss(item);
    m_expanded.remove(id);
    m_composeIssues.remove(id);
    m_recipientNotices.remove(id);
    m_overrides.remove(id);
    m_overrideSourceHashes.remove(id);
    rebuild();
}

QCoro::Task<void> ActionQueueCard::supplyRecipient(ActionItem item, std::optional<QString> email,
                                                   std::optional<QString> phone,
                                                   std::optional<QString> adoptedFrom)
{
    const QString id = item.id();
    const QString contactId = item.fields().recipientContactId.value_or(QString());
    if (m_busy.contains(id) || contactId.isEmpty()) {
        co_return;
    }
    m_busy.insert(id);
    m_recipientNotices.remove(id);
    rebuild();
    ContactService::ContactUpdate update;
    update.email = email;
    update.phone = phone;
    if (adoptedFrom) {
        update.metadata = JsonObject(Json{{"adoptedFrom", adoptedFrom->toStdString()}});
    }
    QPointer<ActionQueueCard> self(this);
    auto saving = settle([&] {
        return HomeCardRequests::orNone(m_requests).updateContact(contactId, std::move(update));
    });
    const std::exception_ptr failure = (co_await std::move(saving)).failure;
    if (!self) {
        co_return;
    }
    m_busy.remove(id);
    if (failure) {
        m_recipientNotices.insert(id, failureText(failure, kSomethingWrong));
        rebuild();
        co_return;
    }
    if (const std::optional<ActionOption> chosen = item.chosenOption()) {
        rebuild();
        QCoro::Task<void> recompose = pickOption(item, *chosen);
        co_await std::move(recompose);
        co_return;
    }
    m_recipientNotices.insert(id,
                              QStringLiteral("Saved. Pick a channel again to refresh this item."));
    rebuild();
}

QCoro::Task<void> ActionQueueCard::approveLegacyItem(ActionItem item)
{
    const QString id = item.id();
    if (id.isEmpty() || phaseOf(id) != Phase::idle) {
        co_return;
    }
    m_phases.insert(id, Phase::sending);
    m_sendErrors.remove(id);
    rebuild();
    QPointer<ActionQueueCard> self(this);
    std::optional<QString> failure;
    try {
        QCoro::Task<void> approve = HomeCardRequests::orNone(m_requests).approveAction(id);
        co_await std::move(approve);
    } catch (const DioException& error) {
        if (error.statusCode() == 501) {
            failure = QStringLiteral("Not ready to send yet. Your draft is saved.");
        } else {
            failure = error.response()
                          ? Rules::replyMessage(error.response()->bytes()).value_or(kSendFailed)
                          : kSendFailed;
        }
    } catch (...) {
        failure = kSendFailed;
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        m_phases.remove(id);
        m_sendErrors.insert(id, *failure);
        rebuild();
        co_return;
    }
    m_phases.insert(id, Phase::sent);
    rebuild();
    startDismissal(kDismissMs, [this, item] {
        dismiss(item);
        m_phases.remove(item.id());
        m_expanded.remove(item.id());
    });
}

QCoro::Task<void> ActionQueueCard::reopenSuppressed(QString pendingActionId)
{
    if (m_reopening || m_reopened) {
        co_return;
    }
    m_reopening = true;
    m_reopenError.reset();
    rebuild();
    QPointer<ActionQueueCard> self(this);
    std::optional<QString> failure;
    try {
        QCoro::Task<void> reopen =
            HomeCardRequests::orNone(m_requests).reopenDraft(pendingActionId);
        co_await std::move(reopen);
    } catch (const DecisionApproveError& error) {
        failure = error.message();
    } catch (...) {
        failure = QStringLiteral("Could not bring this back. Please try again.");
    }
    if (!self) {
        co_return;
    }
    m_reopening = false;
    if (failure) {
        m_reopenError = failure;
    } else {
        m_reopened = true;
    }
    rebuild();
}

// ---- Bulk operators
// ------------------------------------------------------------------------------

QCoro::Task<void> ActionQueueCard::confirmBulk(BulkOperator op)
{
    // A bulk approve in flight, and items sending or sent here, are left alone.
    if (m_bulkInFlight) {
        co_return;
    }
    QSet<QString> busy;
    for (auto it = m_phases.constBegin(); it != m_phases.constEnd(); ++it) {
        if (it.value() != Phase::idle) {
            busy.insert(it.key());
        }
    }
    const QList<ActionItem> chosen = Rules::pickForOperator(op, visibleItems(), busy);
    if (chosen.isEmpty()) {
        co_return;
    }
    const int n = static_cast<int>(chosen.size());
    ElegantConfirmOptions options;
    options.body = Rules::bulkConfirmText(n);
    options.cancelLabel = QStringLiteral("Cancel");
    QPointer<ActionQueueCard> self(this);
    QCoro::Task<std::optional<bool>> ask = showElegantConfirm(
        this, op.label, QStringLiteral("Send ") + QString::number(n), std::move(options));
    const std::optional<bool> answer = co_await std::move(ask);
    if (!self || answer != true) {
        co_return;
    }
    QCoro::Task<void> approve = bulkApprove(chosen);
    co_await std::move(approve);
}

QCoro::Task<void> ActionQueueCard::bulkApprove(QList<ActionItem> chosen)
{
    if (m_bulkInFlight) {
        co_return;
    }
    QStringList ids;
    for (const ActionItem& item : chosen) {
        if (!item.id().isEmpty() && phaseOf(item.id()) == Phase::idle) {
            ids.append(item.id());
        }
    }
    if (ids.isEmpty()) {
        co_return;
    }
    m_bulkInFlight = true;
    for (const QString& id : ids) {
        m_phases.insert(id, Phase::sending);
        m_sendErrors.remove(id);
    }
    rebuild();
    QPointer<ActionQueueCard> self(this);
    std::optional<QByteArray> body;
    try {
        QCoro::Task<QByteArray> approve = HomeCardRequests::orNone(m_requests).bulkApprove(ids);
        body = co_await std::move(approve);
    } catch (...) {
    }
    if (!self) {
        co_return;
    }
    m_bulkInFlight = false;
    if (!body) {
        for (const QString& id : ids) {
            m_phases.remove(id);
            m_sendErrors.insert(id, kSendFailed);
        }
        rebuild();
        showError(this, QStringLiteral("Could not send those replies"),
                  QStringLiteral("Please try again."));
        co_return;
    }
    const QSet<QString> approved = Rules::bulkApprovedIds(*body);
    int sent = 0;
    for (const QString& id : ids) {
        if (approved.contains(id)) {
            m_phases.insert(id, Phase::sent);
            ++sent;
        } else {
            m_phases.remove(id);
            m_sendErrors.insert(id, kSendFailed);
        }
    }
    rebuild();
    const Rules::BulkToast toast = Rules::bulkToast(static_cast<int>(ids.size()) - sent, sent);
    switch (toast.kind) {
    case Rules::BulkToast::Kind::success:
        showSuccess(this, toast.text);
        break;
    case Rules::BulkToast::Kind::warning:
        showWarning(this, toast.text);
        break;
    case Rules::BulkToast::Kind::error:
        showError(this, toast.text);
        break;
    case Rules::BulkToast::Kind::none:
        break;
    }
    if (sent > 0) {
        startDismissal(kBulkDismissMs, [this, chosen, approved] {
            for (const ActionItem& item : chosen) {
                if (approved.contains(item.id())) {
                    dismiss(item);
                    m_phases.remove(item.id());
                    m_expanded.remove(item.id());
                }
            }
        });
    }
}

// ---- Drawing ------------------------------------------------------------------------------------

void ActionQueueCard::rebuild()
{
    // The recipient forms move to the new rows with what was typed in them.
    for (const QPointer<RecipientAsk>& ask : std::as_const(m_asks)) {
        if (ask) {
            ask->setParent(nullptr);
        }
    }
    m_rows.clear();
    m_bulkLinks.clear();
    if (m_content) {
        // Out of the tree now, deleted later: a row's own tap may be what redraws.
        m_layout->removeWidget(m_content);
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    auto* content = new QWidget;
    auto* column = TileParts::column(content, 0, 0, 0, 0, 0);
    const QList<ActionItem> visible = visibleItems();
    if (!visible.isEmpty()) {
        const bool anyLegacy =
            std::any_of(visible.begin(), visible.end(),
                        [](const ActionItem& item) { return !item.fields().phase; });
        if (!m_queue.bulkOperators.isEmpty() && anyLegacy) {
            QSet<QString> busy;
            for (auto it = m_phases.constBegin(); it != m_phases.constEnd(); ++it) {
                if (it.value() != Phase::idle) {
                    busy.insert(it.key());
                }
            }
            for (const BulkOperator& op : m_queue.bulkOperators) {
                const int count =
                    static_cast<int>(Rules::pickForOperator(op, visible, busy).size());
                m_bulkLinks.append(op.label + QLatin1Char('|') + QString::number(count));
                column->addWidget(bulkLink(op, count));
            }
        }
        for (const ActionItem& item : visible) {
            QWidget* row = item.fields().phase ? reconciledRow(item) : legacyRow(item);
            row->setObjectName(QStringLiteral("queue-row-") + item.id());
            m_rows.insert(item.id(), row);
            column->addWidget(row);
        }
    } else if (m_queue.suppressed) {
        column->addWidget(suppressedState(*m_queue.suppressed));
    } else {
        auto* empty = italic(m_queue.synthesisOnEmpty, TextStyles::caption, kSecondary);
        empty->setObjectName(QStringLiteral("actionQueueEmpty"));
        column->addWidget(empty);
    }
    // Forms of items no longer shown go.
    for (auto it = m_asks.begin(); it != m_asks.end();) {
        if (!it.value() || !it.value()->parent()) {
            if (it.value()) {
                it.value()->deleteLater();
            }
            it = m_asks.erase(it);
        } else {
            ++it;
        }
    }
    m_layout->addWidget(content);
    m_content = content;
    m_drawnExpanded = m_expanded;
}

QWidget* ActionQueueCard::bulkLink(const BulkOperator& op, int count)
{
    auto* surface = new InkTapSurface;
    surface->setAccessibleName(op.label + QStringLiteral(", ") + QString::number(count));
    surface->setObjectName(QStringLiteral("bulk:") + op.id);
    auto* line = row(surface, 16, 8, 16, 8, 8);
    const Colour colour = count > 0 ? accentInk(m_accent) : kSecondary;
    line->addWidget(
        fitted(op.label, TextStyles::caption.withWeight(600), count > 0 ? kPrimary : kSecondary));
    auto* pill = new FilledBlock(
        [colour](const QWidget* w) {
            QColor c = colour(w);
            c.setAlphaF(0.12);
            return c;
        },
        {}, 4);
    row(pill, 6, 1, 6, 1)
        ->addWidget(fitted(QString::number(count), TextStyles::caption.withWeight(600), colour));
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    line->addWidget(pill);
    line->addStretch(1);
    if (count > 0) {
        line->addWidget(new LineIconView(AppIcons::arrowRight, 14, colour));
        QPointer<ActionQueueCard> self(this);
        surface->setOnTap([self, op] {
            if (self) {
                AsyncErrors::detach(self->confirmBulk(op));
            }
        });
    } else {
        surface->setEnabled(false);
    }
    return surface;
}

QWidget* ActionQueueCard::legacyRow(const ActionItem& item)
{
    const ActionItem::Fields& f = item.fields();
    const QString id = item.id();
    const Phase phase = phaseOf(id);
    const bool open = m_expanded.contains(id);
    QPointer<ActionQueueCard> self(this);
    auto* block = new FilledBlock([](const QWidget*) { return HomeQueueColours::rowTint(); });
    auto* column = TileParts::column(block, 0, 0, 0, 0, 0);
    auto* surface = new InkTapSurface;
    surface->setAccessibleName(f.source);
    if (phase == Phase::idle) {
        surface->setOnTap([self, id] {
            if (self) {
                self->toggleExpand(id);
            }
        });
    }
    auto* line = row(surface, 16, 10, 16, 10, 10);
    line->addWidget(rowDot(phase == Phase::sent ? kSent : fixed(m_accent)));
    auto* titles = new QWidget;
    auto* titleColumn = TileParts::column(titles, 0, 0, 0, 0, 2);
    auto* head = new QWidget;
    auto* headLine = row(head, 0, 0, 0, 0, 6);
    headLine->addWidget(text(f.source, TextStyles::labelStrong, kPrimary), 1);
    if (item.isVip()) {
        headLine->addWidget(miniBadge(QStringLiteral("VIP"), accentInk(m_accent)));
    }
    const bool templated = Rules::isTemplateRequired(item);
    if (templated) {
        headLine->addWidget(miniBadge(QStringLiteral("Template"), kSecondary));
    }
    if (!templated && !f.draft.value_or(QString()).isEmpty() &&
        f.contextStatus == ActionItemContextStatus::sufficient) {
        headLine->addWidget(miniBadge(QStringLiteral("Reply drafted"), accentInk(m_accent)));
    }
    const QString age = Rules::rowAge(f.sourceTimestamp, Timestamp::now());
    if (!age.isEmpty()) {
        headLine->addSpacing(ZoomScope::pxi(head, 2));
        headLine->addWidget(fitted(age, TextStyles::caption, kSecondary));
    }
    titleColumn->addWidget(head);
    if (!f.context.value_or(QString()).isEmpty()) {
        titleColumn->addWidget(text(*f.context, TextStyles::caption, kSecondary));
    }
    line->addWidget(titles, 1);
    if (phase == Phase::sending) {
        line->addWidget(spinner(m_accent));
    } else if (phase == Phase::sent) {
        line->addWidget(new LineIconView(AppIcons::check, 16, kSent));
    } else {
        line->addWidget(new TurningChevron(AppIcons::chevronDown, 16, kTertiary,
                                           m_drawnExpanded.contains(id) ? 180 : 0, open ? 180 : 0,
                                           150));
    }
    column->addWidget(surface);
    if (open && phase == Phase::idle) {
        auto* expansion = new QWidget;
        auto* body = TileParts::column(expansion, 32, 0, 16, 12, 8);
        std::optional<QString> notice;
        if (templated) {
            notice = QStringLiteral(
                "Last inbound was over 24 hours ago. A template is required to reach out.");
        } else if (f.contextStatus == ActionItemContextStatus::coldStart) {
            notice = QStringLiteral("New contact. Say hello in your own words.");
        } else if (f.contextStatus == ActionItemContextStatus::insufficient) {
            notice = QStringLiteral("We don't have enough history on this thread.");
        }
        if (!f.context.value_or(QString()).isEmpty()) {
            body->addWidget(italic(*f.context, TextStyles::caption, kSecondary));
        }
        if (notice) {
            body->addWidget(italic(*notice, TextStyles::caption, kSecondary));
        }
        if (!f.draft.value_or(QString()).isEmpty()) {
            body->addWidget(
                text(*f.draft, TextStyles::bodyMediumTight.withSize(14), kPrimary, true));
        }
        if (const std::optional<QString> error = sendError(id)) {
            body->addWidget(small(*error, kRowError));
        }
        auto* actions = new QWidget;
        auto* actionLine = row(actions, 0, 0, 0, 0, 8);
        actionLine->addWidget(ghostAction(QStringLiteral("Edit"), AppIcons::pencil, [self, id] {
            if (self) {
                self->openDetail(id);
            }
        }));
        actionLine->addStretch(1);
        actionLine->addWidget(accentAction(f.primaryAction.label, m_accent, [self, item] {
            if (self) {
                AsyncErrors::detach(self->approveLegacyItem(item));
            }
        }));
        body->addWidget(actions);
        column->addWidget(expansion);
    }
    return block;
}

QWidget* ActionQueueCard::reconciledRow(const ActionItem& item)
{
    const ActionItem::Fields& f = item.fields();
    const QString id = item.id();
    const Phase phase = phaseOf(id);
    const bool busy = m_busy.contains(id);
    const bool open = m_expanded.contains(id);
    const bool spinning = busy || phase == Phase::sending;
    const QList<ActionOption> options = f.options.value_or(QList<ActionOption>());
    const bool picker =
        f.phase == QStringLiteral("options") && !f.connectHint && !options.isEmpty();
    const bool openable = f.phase == QStringLiteral("drafted") || f.connectHint ||
                          (f.phase == QStringLiteral("options") && options.isEmpty());
    const bool tappable = !spinning && phase == Phase::idle && openable;
    const std::optional<ComposeIssue> issue = composeIssue(id);
    QPointer<ActionQueueCard> self(this);

    auto* block = new FilledBlock([](const QWidget*) { return HomeQueueColours::rowTint(); });
    auto* column = TileParts::column(block, 0, 0, 0, 0, 0);
    auto* surface = new InkTapSurface;
    const QString title = trimmedOr(f.situation, f.source);
    surface->setAccessibleName(title);
    if (tappable) {
        surface->setOnTap([self, id] {
            if (self) {
                self->toggleExpand(id);
            }
        });
    }
    auto* line = row(surface, 16, 10, 16, 10, 8);
    line->addWidget(dot(phase == Phase::sent ? kSent : fixed(m_accent)));
    line->addWidget(text(title, TextStyles::labelStrong, kPrimary), 1);
    const QString age = Rules::rowAge(f.sourceTimestamp, Timestamp::now());
    if (!age.isEmpty()) {
        line->addWidget(fitted(age, TextStyles::caption, kSecondary));
    }
    if (spinning) {
        line->addWidget(spinner(m_accent));
    } else if (phase == Phase::sent) {
        if (Rules::isCallNote(item) && f.callDispatchAvailable) {
            line->addWidget(new LineIconView(AppIcons::smartphone, 16, kSent));
            line->addWidget(
                fitted(QStringLiteral("Calling now"), TextStyles::caption.withWeight(600), kSent));
        } else {
            line->addWidget(new LineIconView(AppIcons::check, 16, kSent));
        }
    } else if (picker) {
        for (const ActionOption& option : options) {
            const bool unavailable = issue && issue->channel == option.channel && !issue->retryable;
            const bool suggested = issue && issue->fallbackChannel == option.channel;
            line->addWidget(
                channelButton(option, m_accent, unavailable, suggested, [self, item, option] {
                    if (self) {
                        AsyncErrors::detach(self->pickOption(item, option));
                    }
                }));
        }
        const bool holding = m_holding.contains(id);
        InkTapSurface* hold =
            ghostAction(holding ? QStringLiteral("Putting off...") : QStringLiteral("Put off"),
                        AppIcons::clock, {});
        hold->setObjectName(QStringLiteral("putOff"));
        if (!holding) {
            QPointer<InkTapSurface> anchor(hold);
            hold->setEnabled(true);
            hold->setOnTap([this, self, anchor, item] {
                if (!self || !anchor) {
                    return;
                }
                QList<ElegantPopupItem> entries;
                const QList<HoldChoice> choices = holdChoices();
                for (int i = 0; i < choices.size(); ++i) {
                    ElegantPopupItem entry;
                    entry.value = i;
                    entry.label = choices.at(i).label;
                    entries.append(entry);
                }
                ElegantPopupOptions popup;
                popup.menuWidth = 200;
                showElegantPopup(
                    anchor, entries, this,
                    [this, item, choices](const QVariant& value) {
                        AsyncErrors::detach(holdItem(item, choices.value(value.toInt()).duration));
                    },
                    popup);
            });
        }
        line->addWidget(hold);
    } else {
        if (f.phase == QStringLiteral("drafted")) {
            line->addWidget(miniBadge(Rules::isCallNote(item) ? QStringLiteral("Ready to call")
                                                              : QStringLiteral("Ready to send"),
                                      accentInk(m_accent)));
        }
        line->addWidget(new TurningChevron(AppIcons::chevronDown, 16, kTertiary,
                                           m_drawnExpanded.contains(id) ? 180 : 0, open ? 180 : 0,
                                           150));
    }
    column->addWidget(surface);
    auto* notes = new QWidget;
    auto* notesColumn = TileParts::column(notes, 30, 0, 16, 0, 4);
    bool anyNote = false;
    if (issue && picker && !spinning) {
        notesColumn->addWidget(small(issue->message, kRowError));
        anyNote = true;
    }
    if (const std::optional<QString> error = holdError(id)) {
        notesColumn->addWidget(small(*error, kRowError));
        anyNote = true;
    }
    if (anyNote) {
        notesColumn->addSpacing(ZoomScope::pxi(notes, 8));
        column->addWidget(notes);
    } else {
        delete notes;
    }
    if (open && phase == Phase::idle && openable) {
        column->addWidget(reconciledExpansion(item, busy));
    }
    return block;
}

QWidget* ActionQueueCard::reconciledExpansion(const ActionItem& item, bool busy)
{
    const ActionItem::Fields& f = item.fields();
    const QString id = item.id();
    QPointer<ActionQueueCard> self(this);
    auto* expansion = new QWidget;
    auto* body = TileParts::column(expansion, 30, 0, 16, 12, 8);
    if (f.connectHint) {
        body->addWidget(small(QStringLiteral("Connect an account to act on this."), kSecondary));
        body->addWidget(accentAction(Rules::connectLabel(f.connectHint->channel), m_accent,
                                     [self, item] {
                                         if (self) {
                                             self->connectChannel(item);
                                         }
                                     }),
                        0, Qt::AlignLeft);
        return expansion;
    }
    if (f.phase == QStringLiteral("options")) {
        body->addWidget(italic(QStringLiteral("Nothing lined up to act on yet."),
                               TextStyles::caption, kTertiary));
        return expansion;
    }
    const std::optional<QString> missing = item.effectiveMissingInfo();
    const bool callNote = Rules::isCallNote(item);
    const bool templated = Rules::isTemplateRequired(item);
    const bool editing = m_editing.contains(id);
    const bool editor = editing && !callNote && !templated;
    if (!missing) {
        const QString name = f.recipientName.value_or(QString());
        const QString second = !f.recipientEmail.value_or(QString()).isEmpty()
                                   ? *f.recipientEmail
                                   : f.recipientPhone.value_or(QString());
        if (!name.isEmpty() && !second.isEmpty()) {
            body->addWidget(small(
                QStringLiteral("To: ") + name + QStringLiteral(" \u00B7 ") + second, kSecondary));
        }
    }
    if (!f.draftSubject.value_or(QString()).isEmpty()) {
        body->addWidget(text(*f.draftSubject, TextStyles::labelStrong, kPrimary, true));
    }
    if (templated) {
        body->addWidget(miniBadge(QStringLiteral("Template"), kSecondary), 0, Qt::AlignLeft);
    }
    if (callNote) {
        body->addWidget(italic(QStringLiteral("Talking points for your call"), TextStyles::caption,
                               kSecondary));
    }
    if (editor) {
        ElegantTextField* field = PendingActionParts::boundField(
            m_editControllers.value(id), QStringLiteral("Draft"), 3, 12, true);
        field->setObjectName(QStringLiteral("queueDraftEditor"));
        body->addWidget(field);
    } else {
        body->addWidget(text(f.draft.value_or(QString()), TextStyles::bodyMediumTight.withSize(14),
                             kPrimary, true));
    }
    if (missing) {
        body->addWidget(recipientAsk(item, *missing, busy));
    }
    if (const std::optional<QString> error = sendError(id)) {
        body->addWidget(small(*error, kRowError));
    }
    auto* actions = new QWidget;
    auto* actionLine = row(actions, 0, 0, 0, 0, 8);
    if (!callNote && !templated) {
        actionLine->addWidget(
            ghostAction(editing ? QStringLiteral("Cancel") : QStringLiteral("Edit"),
                        editing ? AppIcons::close : AppIcons::pencil, [self, item] {
                            if (self) {
                                self->toggleEdit(item);
                            }
                        }));
    }
    actionLine->addStretch(1);
    const bool call = Rules::canPlaceCall(item);
    const QString label = call       ? QStringLiteral("Call")
                          : callNote ? QStringLiteral("Mark done")
                                     : QStringLiteral("Send");
    actionLine->addWidget(accentAction(
        label, m_accent,
        [self, item] {
            if (self) {
                AsyncErrors::detach(self->handleSendTap(item));
            }
        },
        call ? AppIcons::smartphone : AppIcons::arrowRight));
    body->addWidget(actions);
    return expansion;
}

QWidget* ActionQueueCard::recipientAsk(const ActionItem& item, const QString& missing, bool busy)
{
    const QString id = item.id();
    QPointer<RecipientAsk> ask = m_asks.value(id);
    if (ask && ask->kind() != missing) {
        ask->deleteLater();
        ask = nullptr;
    }
    if (!ask) {
        QPointer<ActionQueueCard> self(this);
        RecipientAsk::Inputs inputs;
        inputs.kind = missing;
        inputs.contactName = item.fields().recipientName.value_or(QString());
        inputs.suggestions =
            item.fields().recipientSuggestions.value_or(QList<RecipientSuggestion>());
        inputs.onSave = [self, id](std::optional<QString> phone, std::optional<QString> email,
                                   std::optional<QString> adoptedFrom) {
            if (!self) {
                return;
            }
            for (const ActionItem& shown : self->visibleItems()) {
                if (shown.id() == id) {
                    AsyncErrors::detach(self->supplyRecipient(shown, email, phone, adoptedFrom));
                    return;
                }
            }
        };
        inputs.onSkip = [self, id] {
            if (!self) {
                return;
            }
            for (const ActionItem& shown : self->visibleItems()) {
                if (shown.id() == id) {
                    AsyncErrors::detach(self->cancelEffort(shown));
                    return;
                }
            }
        };
        ask = new RecipientAsk(std::move(inputs));
        m_asks.insert(id, ask);
    }
    ask->setBusy(busy);
    ask->setErrorText(recipientNotice(id).value_or(QString()));
    return ask;
}

QWidget* ActionQueueCard::suppressedState(const ActionQueueSuppression& notice)
{
    auto* state = new QWidget;
    state->setObjectName(QStringLiteral("actionQueueSuppressed"));
    auto* column = TileParts::column(state, 16, 8, 16, 8, 8);
    column->addWidget(italic(notice.message.isEmpty() ? QStringLiteral("You passed on this one.")
                                                      : notice.message,
                             TextStyles::caption, kSecondary));
    if (m_reopened) {
        auto* line = new QWidget;
        auto* layout = row(line, 0, 0, 0, 0, 6);
        layout->addWidget(new LineIconView(AppIcons::check, 14, kSent));
        layout->addWidget(
            text(QStringLiteral("Brought back. Check again shortly."), TextStyles::caption, kSent),
            1);
        column->addWidget(line);
    } else if (m_reopening) {
        auto* line = new QWidget;
        auto* layout = row(line, 0, 0, 0, 0, 6);
        layout->addWidget(spinner(m_accent));
        layout->addWidget(
            text(QStringLiteral("Bringing this back\u2026"), TextStyles::caption, kSecondary), 1);
        column->addWidget(line);
    } else {
        QPointer<ActionQueueCard> self(this);
        const QString id = notice.pendingActionId;
        column->addWidget(ghostAction(QStringLiteral("Bring this back"), AppIcons::refreshCw,
                                      [self, id] {
                                          if (self) {
                                              AsyncErrors::detach(self->reopenSuppressed(id));
                                          }
                                      }),
                          0, Qt::AlignLeft);
    }
    if (m_reopenError) {
        column->addWidget(small(*m_reopenError, kRowError));
    }
    return state;
}
