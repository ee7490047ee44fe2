#include "widgets/chat/multi_item_hitl_card.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"
#include "utils/settled.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/chat/multi_item_decision_pill.h"
#include "widgets/chat/rotating_chevron.h"
#include "widgets/unified_markdown_widget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <exception>
#include <tuple>

using Json = nlohmann::ordered_json;

namespace {
const QString kApprove = QStringLiteral("approve");
const QString kReject = QStringLiteral("reject");
const QString kRework = QStringLiteral("rework");
constexpr double kNumberColumn = 22;
constexpr double kCardRadius = 12;
constexpr AppIcon kReviewIcon{0xE0CC, "file-text"};

const Json* payloadOf(const JsonObject& item)
{
    return item.find("payload");
}

// The map entries of a payload's "posts" list; none when the payload or the list is missing.
QList<Json> postsOf(const JsonObject& item)
{
    QList<Json> posts;
    const Json* payload = payloadOf(item);
    if (!payload || !payload->is_object()) {
        return posts;
    }
    const auto list = payload->find("posts");
    if (list == payload->end() || !list->is_array()) {
        return posts;
    }
    for (const Json& post : *list) {
        if (post.is_object()) {
            posts.append(post);
        }
    }
    return posts;
}

// A post field as text: texts as they are, other values in their JSON form, absent as empty.
QString anyText(const Json& post, const char* key)
{
    const auto value = post.find(key);
    if (value == post.end() || value->is_null()) {
        return {};
    }
    if (value->is_string()) {
        return QString::fromStdString(value->get<std::string>());
    }
    return QString::fromStdString(value->dump());
}

// The accent itself in both themes: the lightened dark-theme accent reads as plain text on the
// card's dark fill.
QColor accentOf(const QWidget* context)
{
    return AppTheme::tokens(context).accent;
}

// An underlined accent text that acts as a link (click, Enter or Space).
PaintedPressable* underlinedLink(const QString& text, const TextStyle& style, QWidget* parent)
{
    auto* link = new PaintedPressable(
        [style](QPainter& p, const PaintedPressable* self) {
            QFont font = ZoomScope::font(self, style);
            font.setUnderline(true);
            p.setFont(font);
            p.setPen(accentOf(self));
            p.drawText(QRectF(self->rect()), Qt::AlignLeft | Qt::AlignVCenter,
                       self->accessibleName());
            self->paintFocusRing(p, QRectF(self->rect()), 3);
        },
        parent);
    link->setAccessibleName(text);
    link->setCursor(Qt::PointingHandCursor);
    link->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    link->setSizeHintSource([style](const PaintedPressable* self) {
        const QFontMetricsF metrics(ZoomScope::font(self, style));
        return QSize(int(std::ceil(metrics.horizontalAdvance(self->accessibleName()))) + 2,
                     int(std::ceil(style.lineHeight(ZoomScope::of(self)))));
    });
    return link;
}

// Text the user can select and copy, in a theme colour read when it paints.
class SelectableText final : public QLabel {
public:
    SelectableText(const QString& text, const TextStyle& style,
                   std::function<QColor(const QWidget*)> color, QWidget* parent)
        : QLabel(text, parent)
        , m_style(style)
        , m_color(std::move(color))
    {
        setWordWrap(true);
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setFont(ZoomScope::font(this, m_style));
        setAccessibleName(text);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QColor color = m_color(this);
        if (palette().color(QPalette::WindowText) != color) {
            QPalette shown = palette();
            shown.setColor(QPalette::WindowText, color);
            setPalette(shown);
        }
        QLabel::paintEvent(event);
    }

private:
    TextStyle m_style;
    std::function<QColor(const QWidget*)> m_color;
};

class HairlineRule final : public QWidget {
public:
    explicit HairlineRule(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), AppTheme::hitlSeparatorColor(this));
    }
};

QWidget* postRow(const Json& post, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("post-row"));
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(2);
    const QString name = anyText(post, "name");
    const QString handle = anyText(post, "handle");
    const QString text = anyText(post, "text");
    if (!name.isEmpty() || !handle.isEmpty()) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        if (!name.isEmpty()) {
            auto* nameLabel = new StyledTextLabel(name, AppTheme::caption.withWeight(700),
                                                  AppTheme::txtPrimary, row);
            nameLabel->setWordWrap(false);
            line->addWidget(nameLabel);
        }
        if (!handle.isEmpty()) {
            auto* handleLabel =
                new StyledTextLabel(QStringLiteral("@") + handle, AppTheme::caption.withSize(11),
                                    AppTheme::txtTertiary, row);
            handleLabel->setWordWrap(false);
            line->addWidget(handleLabel);
        }
        line->addStretch(1);
        layout->addLayout(line);
    }
    if (!text.isEmpty()) {
        auto* body =
            new SelectableText(text, AppTheme::caption.withSize(13), AppTheme::txtSecondary, row);
        body->setObjectName(QStringLiteral("post-text"));
        layout->addWidget(body);
    }
    return row;
}

MultiItemHitlCard::PanelOpener& panelOpener()
{
    static MultiItemHitlCard::PanelOpener opener;
    return opener;
}

QCoro::Task<void> openInPanel(ArtifactPanelController* panel, QString url)
{
    if (const MultiItemHitlCard::PanelOpener& opener = panelOpener()) {
        co_await opener(panel, url);
        co_return;
    }
    co_await panel->openFromUrl(url, QStringLiteral("Broadcast review"), DocumentFormat::csv);
}

QCoro::Task<void> openReviewFile(QPointer<QWidget> card, QPointer<ArtifactPanelController> panel,
                                 QString url)
{
    auto opening = settle([&] { return openInPanel(panel, url); });
    const std::exception_ptr failure = (co_await std::move(opening)).failure;
    if (!failure) {
        co_return;
    }
    // The panel keeps the error text the controller put into it.
    consolePrint(lcChat(), QStringLiteral("[MultiItemHitlCard] _openCsvInPanel failed: ") +
                               AsyncErrors::describeWithType(failure) +
                               QStringLiteral("\n<no stack>"));
    if (card && card->isVisible()) {
        showError(card, QStringLiteral("Could not open the review file"),
                  AsyncErrors::describe(failure));
    }
}

} // namespace

int MultiItemHitlCard::computeTotalActions(const QList<JsonObject>& items)
{
    int total = 0;
    for (const JsonObject& item : items) {
        const Json* payload = payloadOf(item);
        if (!payload || !payload->is_object()) {
            total += 1;
            continue;
        }
        const auto count = payload->find("count");
        if (count != payload->end() && count->is_number()) {
            total += count->is_number_float() ? int(std::trunc(count->get<double>()))
                                              : int(count->get<qint64>());
            continue;
        }
        const auto posts = payload->find("posts");
        total += posts != payload->end() && posts->is_array() ? int(posts->size()) : 1;
    }
    return total;
}

std::optional<QString> MultiItemHitlCard::findCsvUrl(const QList<JsonObject>& items)
{
    for (const JsonObject& item : items) {
        const Json* payload = payloadOf(item);
        if (payload && payload->is_object()) {
            const std::optional<QString> url = JsonRead::lenientText(*payload, "csvUrl");
            if (url && !url->isEmpty()) {
                return url;
            }
        }
    }
    return std::nullopt;
}

QString MultiItemHitlCard::keyOf(const JsonObject& item, int position)
{
    const std::optional<QString> id = JsonRead::lenientText(item.json(), "id");
    return id && !id->isEmpty() ? *id : QString::number(position);
}

MultiItemHitlCard::MultiItemHitlCard(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("multi-item-hitl-card"));
    const QList<JsonObject>& items = m_inputs.items;
    for (int i = 0; i < items.size(); ++i) {
        const QString key = keyOf(items[i], i);
        if (!m_decisions.contains(key)) {
            m_keys.append(key);
        }
        m_decisions.insert(key, JsonRead::lenientText(items[i].json(), "defaultAction"));
        m_hasPosts = m_hasPosts || !postsOf(items[i]).isEmpty();
    }
    m_csvUrl = findCsvUrl(items);
    m_totalActions = computeTotalActions(items);

    auto* layout = new QVBoxLayout(this);
    const auto px = [this](double logical) { return ZoomScope::pxi(this, logical); };
    layout->setContentsMargins(px(16), px(14), px(16), px(14));
    layout->setSpacing(px(10));

    const int count = int(items.size());
    auto* overline =
        new StyledTextLabel(QStringLiteral("APPROVAL NEEDED  ·  %1 %2")
                                .arg(count)
                                .arg(count == 1 ? QStringLiteral("ITEM") : QStringLiteral("ITEMS")),
                            AppTheme::overline.withSize(11), AppTheme::hitlHeaderColor, this);
    overline->setObjectName(QStringLiteral("hitl-overline"));
    overline->setWordWrap(false);
    layout->addWidget(overline);

    if (m_inputs.mandateContext) {
        if (const std::optional<QString> rule =
                JsonRead::lenientText(m_inputs.mandateContext->json(), "name")) {
            auto* from =
                new ClampedTextLabel(QStringLiteral("From rule: ") + *rule, AppTheme::caption,
                                     AppTheme::txtTertiary, std::nullopt, this);
            from->setObjectName(QStringLiteral("hitl-rule"));
            layout->addWidget(from);
        }
    }
    if (!m_inputs.header.trimmed().isEmpty()) {
        auto* header = new UnifiedMarkdownWidget(m_inputs.header, QMarginsF(),
                                                 MarkdownWidgetVariant::conversation, this);
        header->setObjectName(QStringLiteral("hitl-header"));
        layout->addWidget(header);
    }
    if (count >= 2) {
        auto* blanket = new QHBoxLayout;
        blanket->setSpacing(8);
        auto* approveAll = new MultiItemDecisionPill(QStringLiteral("Approve all"),
                                                     MultiItemDecisionPill::Tone::primary, this);
        approveAll->setObjectName(QStringLiteral("approve-all"));
        connect(approveAll, &MultiItemDecisionPill::tapped, this, [this] { setBlanket(kApprove); });
        auto* declineAll = new MultiItemDecisionPill(QStringLiteral("Decline all"),
                                                     MultiItemDecisionPill::Tone::muted, this);
        declineAll->setObjectName(QStringLiteral("decline-all"));
        connect(declineAll, &MultiItemDecisionPill::tapped, this, [this] { setBlanket(kReject); });
        blanket->addWidget(approveAll);
        blanket->addWidget(declineAll);
        blanket->addStretch(1);
        layout->addLayout(blanket);
    }
    if (m_hasPosts && m_csvUrl) {
        m_banner = new QWidget(this);
        m_banner->setObjectName(QStringLiteral("review-banner"));
        auto* banner = new QHBoxLayout(m_banner);
        banner->setContentsMargins(0, 2, 0, 2);
        banner->setSpacing(8);
        banner->addWidget(new LineIconView(kReviewIcon, 16, accentOf, m_banner));
        auto* ready = new StyledTextLabel(
            QStringLiteral("%1 posts ready for your review").arg(m_totalActions),
            AppTheme::caption.withSize(13), AppTheme::txtPrimary, m_banner);
        ready->setWordWrap(false);
        banner->addWidget(ready);
        PaintedPressable* review =
            underlinedLink(QStringLiteral("Review all %1 posts").arg(m_totalActions),
                           AppTheme::caption.withSize(13).withWeight(500), m_banner);
        review->setObjectName(QStringLiteral("review-all"));
        const QString url = *m_csvUrl;
        connect(review, &PaintedPressable::tapped, this, [this, url] { openCsvInPanel(url); });
        banner->addWidget(review);
        banner->addStretch(1);
        m_banner->hide();
        layout->addWidget(m_banner);
    }

    layout->addWidget(new HairlineRule(this));
    auto* itemsLayout = new QVBoxLayout;
    itemsLayout->setSpacing(px(14));
    for (int i = 0; i < items.size(); ++i) {
        buildItemCard(itemsLayout, i, items[i]);
    }
    layout->addLayout(itemsLayout);
    layout->addWidget(new HairlineRule(this));

    m_submit = PrimaryButton::topBar(QStringLiteral("Submit decisions"), {}, this);
    m_submit->setObjectName(QStringLiteral("submit-decisions"));
    m_submit->setAccessibleName(QStringLiteral("Submit decisions"));
    layout->addWidget(m_submit, 0, Qt::AlignRight);

    refresh();
}

MultiItemHitlCard::~MultiItemHitlCard() = default;

void MultiItemHitlCard::buildItemCard(QVBoxLayout* into, int position, const JsonObject& item)
{
    ItemView view;
    view.key = keyOf(item, position);
    view.item = item;
    const QString key = view.key;

    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("item-card-") + QString::number(position));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* number = new StyledTextLabel(QString::number(position + 1) + QStringLiteral("."),
                                       AppTheme::compactTitle, AppTheme::txtTertiary, card);
    number->setWordWrap(false);
    number->setFixedWidth(ZoomScope::pxi(this, kNumberColumn));
    row->addWidget(number, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    row->addLayout(column, 1);

    const QString summary =
        JsonRead::lenientText(item.json(), "summary").value_or(QStringLiteral("(no summary)"));
    auto* title = new ClampedTextLabel(summary, AppTheme::compactTitle.withSize(14),
                                       AppTheme::txtPrimary, std::nullopt, card);
    title->setObjectName(QStringLiteral("item-summary"));
    column->addWidget(title);

    const QList<Json> posts = postsOf(item);
    const std::optional<QString> detail = JsonRead::lenientText(item.json(), "detail");
    const Json* payload = payloadOf(item);
    if (!posts.isEmpty()) {
        auto* toggle = new PaintedPressable(
            [](QPainter& p, const PaintedPressable* self) {
                self->paintWash(p, QRectF(self->rect()), 4);
            },
            card);
        toggle->setObjectName(QStringLiteral("posts-toggle"));
        auto* toggleLayout = new QHBoxLayout(toggle);
        toggleLayout->setContentsMargins(0, 2, 4, 2);
        toggleLayout->setSpacing(4);
        const QString heading =
            QStringLiteral("%1 %2 to send")
                .arg(posts.size())
                .arg(posts.size() == 1 ? QStringLiteral("post") : QStringLiteral("posts"));
        auto* label = new StyledTextLabel(heading, AppTheme::caption.withWeight(500),
                                          AppTheme::txtSecondary, toggle);
        label->setWordWrap(false);
        toggleLayout->addWidget(label);
        toggleLayout->addWidget(new RotatingChevron(14, toggle));
        toggle->setAccessibleName(heading);
        toggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(toggle, &PaintedPressable::tapped, this, [this, key] { toggleExpanded(key); });
        column->addWidget(toggle, 0, Qt::AlignLeft);
        view.toggle = toggle;
        view.foldBody = new QWidget(card);
        view.foldBody->setObjectName(QStringLiteral("posts-body"));
        auto* bodyLayout = new QVBoxLayout(view.foldBody);
        bodyLayout->setContentsMargins(0, 0, 0, 0);
        view.postsHost = view.foldBody;
        column->addWidget(view.foldBody);
    } else if ((detail && !detail->trimmed().isEmpty()) || payload) {
        PaintedPressable* toggle =
            underlinedLink(QStringLiteral("Show details"), AppTheme::caption, card);
        toggle->setObjectName(QStringLiteral("details-toggle"));
        connect(toggle, &PaintedPressable::tapped, this, [this, key] { toggleExpanded(key); });
        column->addWidget(toggle, 0, Qt::AlignLeft);
        view.toggle = toggle;
        auto* box = new QWidget(card);
        box->setObjectName(QStringLiteral("details-body"));
        box->setAttribute(Qt::WA_StyledBackground, false);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(10, 8, 10, 8);
        if (detail && !detail->trimmed().isEmpty()) {
            boxLayout->addWidget(new UnifiedMarkdownWidget(detail->trimmed(), QMarginsF(),
                                                           MarkdownWidgetVariant::standard, box));
        } else {
            auto* json =
                new SelectableText(QString::fromStdString(payload->dump(2)),
                                   AppTheme::caption.withSize(11), AppTheme::txtSecondary, box);
            json->setObjectName(QStringLiteral("details-json"));
            boxLayout->addWidget(json);
        }
        // The tinted rounded box behind the details.
        box->installEventFilter(this);
        view.foldBody = box;
        column->addWidget(box);
    }

    auto* pillsHost = new QWidget(card);
    auto* pills = new WrapLayout(pillsHost, 8, 6);
    pills->setContentsMargins(0, 0, 0, 0);
    const std::array<std::tuple<QString, QString, MultiItemDecisionPill::Tone>, 3> kinds{{
        {QStringLiteral("Approve"), kApprove, MultiItemDecisionPill::Tone::primary},
        {QStringLiteral("Decline"), kReject, MultiItemDecisionPill::Tone::muted},
        {QStringLiteral("Rework"), kRework, MultiItemDecisionPill::Tone::outline},
    }};
    for (const auto& [label, decision, tone] : kinds) {
        auto* pill = new MultiItemDecisionPill(label, tone, pillsHost);
        pill->setObjectName(decision);
        pill->setAccessibleName(label + QStringLiteral(" item ") + QString::number(position + 1));
        const QString chosen = decision;
        connect(pill, &MultiItemDecisionPill::tapped, this,
                [this, key, chosen] { setDecision(key, chosen); });
        pills->addWidget(pill);
        view.pills.insert(decision, pill);
    }
    column->addWidget(pillsHost);

    view.feedback = new ElegantTextField(card);
    view.feedback->setObjectName(QStringLiteral("rework-feedback"));
    view.feedback->setHintText(QStringLiteral("What should change about this action? (optional)"));
    view.feedback->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    view.feedback->setMaxLines(2);
    view.feedback->setMaxLength(kFeedbackMaxLength);
    view.feedback->setAccessibleName(QStringLiteral("Rework feedback for item ") +
                                     QString::number(position + 1));
    view.feedback->hide();
    column->addWidget(view.feedback);

    into->addWidget(card);
    m_views.append(view);
    if (view.postsHost) {
        rebuildPosts(m_views.last());
    }
}

void MultiItemHitlCard::rebuildPosts(ItemView& view)
{
    auto* layout = qobject_cast<QVBoxLayout*>(view.postsHost->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<Json> posts = postsOf(view.item);
    const bool cut = m_reviewMode && posts.size() > kCollapsedPosts;
    const int shown = cut ? kCollapsedPosts : int(posts.size());
    for (int i = 0; i < shown; ++i) {
        layout->addWidget(postRow(posts[i], view.postsHost));
        if (i < shown - 1 || cut) {
            auto* divider = new HairlineRule(view.postsHost);
            divider->setObjectName(QStringLiteral("post-divider"));
            layout->addWidget(divider);
        }
    }
    if (cut) {
        auto* more = new ClampedTextLabel(
            QStringLiteral("+ %1 more, see full review above").arg(posts.size() - shown),
            AppTheme::caption, AppTheme::txtTertiary, 1, view.postsHost);
        more->setObjectName(QStringLiteral("posts-more"));
        layout->addWidget(more);
    }
}

std::optional<QString> MultiItemHitlCard::decisionOf(const QString& key) const
{
    return m_decisions.value(key);
}

bool MultiItemHitlCard::allDecided() const
{
    for (const QString& key : m_keys) {
        if (!m_decisions.value(key)) {
            return false;
        }
    }
    return true;
}

ElegantTextField* MultiItemHitlCard::feedbackField(const QString& key) const
{
    for (const ItemView& view : m_views) {
        if (view.key == key) {
            return view.feedback;
        }
    }
    return nullptr;
}

MultiItemDecisionPill* MultiItemHitlCard::pill(const QString& key, const QString& decision) const
{
    for (const ItemView& view : m_views) {
        if (view.key == key) {
            return view.pills.value(decision);
        }
    }
    return nullptr;
}

void MultiItemHitlCard::setDecision(const QString& key, const QString& decision)
{
    if (!m_decisions.contains(key)) {
        return;
    }
    m_decisions.insert(key, decision);
    refresh();
    if (decision == kRework) {
        if (ElegantTextField* field = feedbackField(key); field && field->isVisible()) {
            field->editor()->setFocus(Qt::OtherFocusReason);
        }
    }
}

void MultiItemHitlCard::setBlanket(const QString& decision)
{
    for (const QString& key : std::as_const(m_keys)) {
        m_decisions.insert(key, decision);
    }
    refresh();
}

void MultiItemHitlCard::toggleExpanded(const QString& key)
{
    if (m_expanded.contains(key)) {
        m_expanded.removeAll(key);
    } else {
        m_expanded.append(key);
    }
    refresh();
}

QString MultiItemHitlCard::decisionText() const
{
    Json decisions = Json::object();
    for (const QString& key : m_keys) {
        const std::optional<QString> decision = m_decisions.value(key);
        if (!decision) {
            continue;
        }
        Json entry = {{"decision", decision->toStdString()}};
        if (*decision == kRework) {
            const ElegantTextField* field = feedbackField(key);
            const QString feedback = field ? field->text().trimmed() : QString();
            if (!feedback.isEmpty()) {
                entry["feedback"] = feedback.toStdString();
            }
        }
        decisions[key.toStdString()] = std::move(entry);
    }
    const Json text = {{"type", "multi_item_decisions"}, {"decisions", std::move(decisions)}};
    return QString::fromStdString(text.dump());
}

void MultiItemHitlCard::submit()
{
    if (!allDecided() || !m_inputs.onSubmit) {
        return;
    }
    m_inputs.onSubmit(m_inputs.interruptId, decisionText());
}

void MultiItemHitlCard::setPanelOpenerForTesting(PanelOpener opener)
{
    panelOpener() = std::move(opener);
}

void MultiItemHitlCard::openCsvInPanel(const QString& url)
{
    ArtifactPanelController* panel = m_inputs.panel;
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!panel || !WidgetResponsive::isExpanded(this) || !ChatLinkEnvironment::isPanelUrl(parsed)) {
        ChatLinkEnvironment::launchExternal(url);
        return;
    }
    AsyncErrors::detach(
        openReviewFile(QPointer<QWidget>(this), QPointer<ArtifactPanelController>(panel), url));
}

void MultiItemHitlCard::refresh()
{
    for (ItemView& view : m_views) {
        const std::optional<QString> decision = m_decisions.value(view.key);
        for (auto it = view.pills.begin(); it != view.pills.end(); ++it) {
            it.value()->setSelected(decision == it.key());
        }
        view.feedback->setVisible(decision == kRework);
        const bool open = m_expanded.contains(view.key);
        if (view.foldBody) {
            view.foldBody->setVisible(open);
        }
        if (view.toggle) {
            if (view.postsHost) {
                if (auto* chevron = view.toggle->findChild<RotatingChevron*>()) {
                    chevron->setOpen(open);
                }
                view.toggle->setAccessibleDescription(open ? QStringLiteral("Hide posts")
                                                           : QStringLiteral("Show posts"));
            } else {
                view.toggle->setAccessibleName(open ? QStringLiteral("Hide details")
                                                    : QStringLiteral("Show details"));
                view.toggle->updateGeometry();
                view.toggle->update();
            }
        }
    }
    if (allDecided()) {
        m_submit->setOnPressed([this] { submit(); });
    } else {
        m_submit->setOnPressed({});
    }
}

void MultiItemHitlCard::updateReviewMode()
{
    const bool review = m_banner && WidgetResponsive::isExpanded(this);
    if (m_banner) {
        m_banner->setVisible(review);
    }
    if (review == m_reviewMode) {
        return;
    }
    m_reviewMode = review;
    for (ItemView& view : m_views) {
        if (view.postsHost) {
            rebuildPosts(view);
        }
    }
}

void MultiItemHitlCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QWidget* top = window();
    if (top != m_watchedWindow) {
        if (m_watchedWindow) {
            m_watchedWindow->removeEventFilter(this);
        }
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
    updateReviewMode();
}

bool MultiItemHitlCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize) {
        updateReviewMode();
    } else if (event->type() == QEvent::Paint && watched->objectName() == u"details-body") {
        auto* box = static_cast<QWidget*>(watched);
        QPainter p(box);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const double radius = ZoomScope::px(box, 8);
        path.addRoundedRect(QRectF(box->rect()), radius, radius);
        p.fillPath(path, AppTheme::subtleOverlay(box, 0.04));
    }
    return QWidget::eventFilter(watched, event);
}

void MultiItemHitlCard::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = ZoomScope::px(this, kCardRadius);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.fillPath(path, AppTheme::hitlCardBg(this));
    p.setPen(QPen(AppTheme::hitlBorderColor(this), 1));
    p.drawPath(path);
}
