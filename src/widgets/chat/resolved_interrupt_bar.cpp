#include "widgets/chat/resolved_interrupt_bar.h"

#include "models/chat_interrupt_resolution_kind.h"
#include "models/chat_payload_kind.h"
#include "models/question_card_payload_v1.h"
#include "models/question_card_resolution_payload.h"
#include "models/strategy_draft_resolution_payload.h"
#include "theme/app_theme.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "utils/json_read.h"
#include "utils/timestamp.h"
#include "widgets/chat/resolved_entity_row.h"
#include "widgets/chat/resolved_interrupt_navigation.h"
#include "widgets/chat/studio_open_link.h"

#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <array>

using Json = nlohmann::ordered_json;

namespace {
constexpr double kIconSize = 14;
constexpr double kIconGap = 6;
constexpr double kChevronSize = 12;

// Glyphs of the line-icon font that the registry draws from the font itself.
constexpr AppIcon kSkipIcon{0xE160, "skip-forward"};
constexpr AppIcon kBlockedIcon{0xE051, "ban"};

const QString kByDetailPrefix = QStringLiteral(" by ");

std::optional<QString> metaText(const JsonObject& metadata, const char* key)
{
    return JsonRead::lenientText(metadata.json(), key);
}

// The text items of a list; anything else counts as an empty list.
QStringList textItems(const JsonObject& metadata, const char* key)
{
    QStringList items;
    const Json* value = metadata.find(key);
    if (!value || !value->is_array()) {
        return items;
    }
    for (const Json& item : *value) {
        if (item.is_string()) {
            items.append(QString::fromStdString(item.get<std::string>()));
        }
    }
    return items;
}

QString quoted(const QString& text)
{
    return QStringLiteral("\"") + text + QStringLiteral("\"");
}

std::optional<QString> questionLine(const JsonObject& metadata, const Json& resolution)
{
    QuestionCardResolutionPayload answer;
    try {
        answer = QuestionCardResolutionPayload::fromJson(resolution);
    } catch (...) {
        return std::nullopt;
    }
    std::optional<QuestionCardPayloadV1> question;
    if (const Json* payload = metadata.find(ChatInterruptMetadata::kPayload)) {
        try {
            question = QuestionCardPayloadV1::fromJson(*payload);
        } catch (...) {
            question.reset();
        }
    }
    QStringList parts;
    if (!answer.selectedValues().isEmpty()) {
        QStringList labels;
        for (const QString& value : answer.selectedValues()) {
            QString shown = value;
            if (question) {
                for (const QuestionCardOption& option : question->options()) {
                    if (option.value() == value) {
                        shown = option.label();
                        break;
                    }
                }
            }
            labels.append(shown);
        }
        parts.append(labels.join(QStringLiteral(" • ")));
    }
    if (answer.freeText() && !answer.freeText()->trimmed().isEmpty()) {
        parts.append(quoted(answer.freeText()->trimmed()));
    }
    if (answer.confirmed()) {
        parts.append(*answer.confirmed() ? QStringLiteral("Confirmed")
                                         : QStringLiteral("Declined"));
    }
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    return parts.join(QStringLiteral(" — "));
}

std::optional<QString> refinementLine(const Json& resolution)
{
    try {
        const StrategyDraftResolutionPayload draft =
            StrategyDraftResolutionPayload::fromJson(resolution);
        if (draft.refinementNote() && !draft.refinementNote()->trimmed().isEmpty()) {
            return quoted(draft.refinementNote()->trimmed());
        }
    } catch (...) {
    }
    return std::nullopt;
}

// What a row shows beside each name for the kinds that list entities.
struct EntityRowKind {
    ChatPayloadKind kind;
    const char* linkLabel;
    const char* linkPath;
    const char* tag;
};

constexpr std::array kEntityRowKinds{
    EntityRowKind{ChatPayloadKind::goalProposalV1, "Open in Goals", "/goals", nullptr},
    EntityRowKind{ChatPayloadKind::mandateProposalV1, "Open in Decisions", "/decisions", nullptr},
    EntityRowKind{ChatPayloadKind::inputStreamProposalV1, "Open in Sources", "/input-streams",
                  nullptr},
    EntityRowKind{ChatPayloadKind::widgetProposalV1, nullptr, nullptr, "Pinned"},
    EntityRowKind{ChatPayloadKind::subjectProposalV1, nullptr, nullptr, "Watching"},
    EntityRowKind{ChatPayloadKind::playbookProposalV1, "Open in Playbooks", "/profile/playbooks",
                  nullptr},
    EntityRowKind{ChatPayloadKind::subjectCreatePrerequisiteV1, nullptr, nullptr, "Created"},
    EntityRowKind{ChatPayloadKind::sourceAdapterPrerequisiteV1, nullptr, nullptr, "Connected"},
    EntityRowKind{ChatPayloadKind::connectionPrerequisiteV1, nullptr, nullptr, "Connected"},
    EntityRowKind{ChatPayloadKind::routineProposalV1, nullptr, nullptr, "Scheduled"},
    EntityRowKind{ChatPayloadKind::sequenceProposalV1, nullptr, nullptr, "Set up"},
    EntityRowKind{ChatPayloadKind::projectProposalV1, "Open in Projects", "/projects", nullptr},
};

// The quoted message text beside a thin rule on its leading side.
class QuoteBlock final : public QWidget {
public:
    QuoteBlock(const QString& text, QWidget* parent)
        : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 2, 0, 2);
        auto* label = new ClampedTextLabel(text, AppTheme::caption, AppTheme::txtTertiary, 5, this);
        label->setObjectName(QStringLiteral("resolved-quote"));
        layout->addWidget(label, 1);
        setAccessibleName(text);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const double w = ZoomScope::px(this, 2);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        p.fillRect(QRectF(rtl ? width() - w : 0, 0, w, height()), AppTheme::dividerClr(this));
    }
};

} // namespace

ResolvedInterruptBar::Outcome
ResolvedInterruptBar::outcomeFor(const std::optional<QString>& resolutionKind)
{
    const std::optional<ChatInterruptResolutionKind> kind =
        chatInterruptResolutionKindFromWire(resolutionKind);
    using K = ChatInterruptResolutionKind;
    if (!kind) {
        return {QStringLiteral("Resolved"), AppIcons::check, Tone::secondary};
    }
    switch (*kind) {
    case K::answered:
        return {QStringLiteral("Answered"), AppIcons::check, Tone::success};
    case K::skipped:
        return {QStringLiteral("Skipped"), kSkipIcon, Tone::secondary};
    case K::approved:
        return {QStringLiteral("Approved"), AppIcons::check, Tone::success};
    case K::declined:
        return {QStringLiteral("Declined"), AppIcons::close, Tone::declined};
    case K::refined:
        return {QStringLiteral("Refined"), AppIcons::pencil, Tone::secondary};
    case K::finalized:
        return {QStringLiteral("Finalized"), AppIcons::check, Tone::success};
    case K::refining:
        return {QStringLiteral("Refining"), AppIcons::pencil, Tone::warning};
    case K::expired:
        return {QStringLiteral("Expired"), AppIcons::clock, Tone::secondary};
    case K::superseded:
        return {QStringLiteral("Overridden"), AppIcons::clock, Tone::secondary};
    case K::blocked:
        return {QStringLiteral("Blocked"), kBlockedIcon, Tone::secondary};
    }
    return {QStringLiteral("Resolved"), AppIcons::check, Tone::secondary};
}

QColor ResolvedInterruptBar::toneColor(const QWidget* context, Tone tone)
{
    switch (tone) {
    case Tone::success:
        return AppTheme::successClr(context);
    case Tone::declined:
        return AppTheme::tokens(context).toneCritical;
    case Tone::warning:
        return AppTheme::warningClr(context);
    case Tone::secondary:
        break;
    }
    return AppTheme::txtSecondary(context);
}

QString ResolvedInterruptBar::formatDate(const QString& resolvedAt)
{
    const std::optional<Timestamp> parsed = Timestamp::parseIso8601(resolvedAt);
    if (!parsed) {
        return {};
    }
    const QDateTime local = parsed->toLocal().toQDateTime();
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = local.date();
    const QTime time = local.time();
    int hour = time.hour() % 12;
    if (hour == 0) {
        hour = 12;
    }
    return QStringLiteral("%1 %2 %3 at %4:%5 %6")
        .arg(date.day())
        .arg(QLatin1String(months[date.month() - 1]))
        .arg(date.year())
        .arg(hour)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

std::optional<QString> ResolvedInterruptBar::detailLine(const JsonObject& metadata)
{
    const std::optional<ChatPayloadKind> payloadKind =
        chatPayloadKindFromWire(metaText(metadata, ChatInterruptMetadata::kPayloadKind));
    const std::optional<ChatInterruptResolutionKind> resolutionKind =
        chatInterruptResolutionKindFromWire(
            metaText(metadata, ChatInterruptMetadata::kResolutionKind));
    const Json* resolution = metadata.find(ChatInterruptMetadata::kResolutionPayload);
    if (!payloadKind || !resolutionKind || !resolution || !resolution->is_object()) {
        return std::nullopt;
    }
    if (*payloadKind == ChatPayloadKind::questionCardV1 &&
        *resolutionKind == ChatInterruptResolutionKind::answered) {
        return questionLine(metadata, *resolution);
    }
    if ((*payloadKind == ChatPayloadKind::strategyDraftV1 ||
         *payloadKind == ChatPayloadKind::strategyDraftV2) &&
        *resolutionKind == ChatInterruptResolutionKind::refining) {
        return refinementLine(*resolution);
    }
    return std::nullopt;
}

QWidget* ResolvedInterruptBar::buildPayloadKindDetail(const JsonObject& metadata, QWidget* parent)
{
    const std::optional<ChatPayloadKind> kind =
        chatPayloadKindFromWire(metaText(metadata, ChatInterruptMetadata::kPayloadKind));
    const QStringList ids = textItems(metadata, "resolvedEntityIds");
    const QStringList names = textItems(metadata, "resolvedEntityNames");
    if (!kind || (ids.isEmpty() && names.isEmpty())) {
        return nullptr;
    }
    const EntityRowKind* rowKind = nullptr;
    for (const EntityRowKind& entry : kEntityRowKinds) {
        if (entry.kind == *kind) {
            rowKind = &entry;
        }
    }
    const bool studio = *kind == ChatPayloadKind::storyProjectProposalV1;
    const bool manuscript = *kind == ChatPayloadKind::manuscriptEditProposalV1;
    if (!rowKind && !studio && !manuscript) {
        return nullptr;
    }
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("resolved-entities"));
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        if (studio) {
            layout->addWidget(new StudioOpenLink(
                name, i < ids.size() ? std::optional<QString>(ids[i]) : std::nullopt, block));
        } else if (manuscript) {
            layout->addWidget(new ResolvedEntityRow(QStringLiteral("Updated ") + quoted(name),
                                                    std::nullopt, std::nullopt, block));
        } else if (rowKind->linkLabel) {
            const QString path = QString::fromLatin1(rowKind->linkPath);
            layout->addWidget(new ResolvedEntityRow(
                name,
                ResolvedEntityRow::Link{
                    QString::fromLatin1(rowKind->linkLabel),
                    [path] { ResolvedInterruptNavigation::current().go(path); }},
                std::nullopt, block));
        } else {
            layout->addWidget(new ResolvedEntityRow(name, std::nullopt,
                                                    QString::fromLatin1(rowKind->tag), block));
        }
    }
    return block;
}

ResolvedInterruptBar::ResolvedInterruptBar(Message message, QString interruptStatus,
                                           QWidget* parent)
    : QWidget(parent)
    , m_message(std::move(message))
    , m_status(std::move(interruptStatus))
{
    const JsonObject metadata = m_message.metadata().value_or(JsonObject());
    m_outcome = outcomeFor(metaText(metadata, ChatInterruptMetadata::kResolutionKind));
    setObjectName(QStringLiteral("resolved-interrupt-bar"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new PaintedPressable(
        [](QPainter& p, const PaintedPressable* self) {
            self->paintWash(p, QRectF(self->rect()), 6);
        },
        this);
    m_header->setObjectName(QStringLiteral("resolved-header"));
    m_header->setCursor(Qt::PointingHandCursor);
    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(4, 4, 4, 4);
    headerLayout->setSpacing(int(kIconGap));
    const Tone tone = m_outcome.tone;
    auto* icon = new LineIconView(
        m_outcome.icon, kIconSize,
        [tone](const QWidget* context) { return toneColor(context, tone); }, m_header);
    icon->setObjectName(QStringLiteral("resolved-icon"));
    headerLayout->addWidget(icon);
    auto* label =
        new StyledTextLabel(m_outcome.label, AppTheme::caption, AppTheme::txtSecondary, m_header);
    label->setObjectName(QStringLiteral("resolved-label"));
    label->setWordWrap(false);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    headerLayout->addWidget(label);
    m_chevron =
        new LineIconView(AppIcons::chevronDown, kChevronSize, AppTheme::txtTertiary, m_header);
    headerLayout->addWidget(m_chevron);
    headerLayout->addStretch(1);
    m_header->setAccessibleName(m_outcome.label);
    m_header->setAccessibleDescription(QStringLiteral("Show details"));
    connect(m_header, &PaintedPressable::tapped, this, [this] { toggle(); });
    layout->addWidget(m_header);

    m_details = new QWidget(this);
    m_details->setObjectName(QStringLiteral("resolved-details"));
    m_detailLayout = new QVBoxLayout(m_details);
    // Under the label: the header's padding, the icon and its gap.
    m_detailLayout->setContentsMargins(int(4 + kIconSize + kIconGap), 2, 4, 6);
    m_detailLayout->setSpacing(4);
    buildDetails();
    m_fade = new QGraphicsOpacityEffect(m_details);
    m_fade->setEnabled(false);
    m_details->setGraphicsEffect(m_fade);
    m_details->hide();
    layout->addWidget(m_details);

    m_fold = new QVariantAnimation(this);
    m_fold->setDuration(kFoldMs);
    m_fold->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_fold, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyProgress(value.toDouble()); });
}

ResolvedInterruptBar::~ResolvedInterruptBar() = default;

void ResolvedInterruptBar::buildDetails()
{
    const JsonObject metadata = m_message.metadata().value_or(JsonObject());
    const Tone tone = m_outcome.tone;
    const auto toneAt85 = [tone](const QWidget* context) {
        return AppTheme::withOpacity(toneColor(context, tone), 0.85);
    };
    const auto addText = [this](const QString& text, const TextStyle& style,
                                ClampedTextLabel::ColorSource color, const char* name,
                                bool italic = false) {
        auto* label = new ClampedTextLabel(text, style, std::move(color), std::nullopt, m_details);
        label->setObjectName(QLatin1String(name));
        label->setItalic(italic);
        m_detailLayout->addWidget(label);
    };

    if (m_status == QLatin1String("EXPIRED")) {
        addText(QStringLiteral("Action expired (no response)"), AppTheme::caption, toneAt85,
                "resolved-by");
    } else {
        if (const std::optional<QString> by = metaText(metadata, "resolvedBy")) {
            addText(m_outcome.label + kByDetailPrefix + *by, AppTheme::caption, toneAt85,
                    "resolved-by");
        }
        if (const std::optional<QString> at = metaText(metadata, "resolvedAt")) {
            const QString when = formatDate(*at);
            if (!when.isEmpty()) {
                addText(when, AppTheme::caption.withSize(11), AppTheme::txtTertiary, "resolved-at");
            }
        }
    }
    if (const std::optional<QString> line = detailLine(metadata)) {
        addText(*line, AppTheme::caption, AppTheme::txtSecondary, "resolved-detail", true);
    }
    if (QWidget* entities = buildPayloadKindDetail(metadata, m_details)) {
        m_detailLayout->addWidget(entities);
    }
    const QString& content = m_message.content();
    if (!content.isEmpty() && !content.startsWith(QStringLiteral("⏰"))) {
        m_detailLayout->addWidget(new QuoteBlock(content, m_details));
    }
}

void ResolvedInterruptBar::setExpanded(bool expanded, bool animated)
{
    if (m_expanded == expanded) {
        return;
    }
    m_expanded = expanded;
    m_chevron->setIcon(expanded ? AppIcons::chevronUp : AppIcons::chevronDown,
                       AppTheme::txtTertiary);
    m_header->setAccessibleDescription(expanded ? QStringLiteral("Hide details")
                                                : QStringLiteral("Show details"));
    m_fold->stop();
    const double from =
        m_details->isVisible() ? (m_fade->isEnabled() ? m_fade->opacity() : 1.0) : 0.0;
    const double to = expanded ? 1.0 : 0.0;
    if (!animated || !isVisible()) {
        applyProgress(to);
        return;
    }
    m_fold->setStartValue(from);
    m_fold->setEndValue(to);
    m_fold->start();
}

void ResolvedInterruptBar::applyProgress(double progress)
{
    if (progress <= 0.0) {
        m_details->hide();
        m_fade->setEnabled(false);
        m_details->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    if (progress >= 1.0) {
        m_fade->setEnabled(false);
        m_details->setMaximumHeight(QWIDGETSIZE_MAX);
        m_details->show();
        return;
    }
    m_details->show();
    const int full = m_details->hasHeightForWidth() && width() > 0
                         ? m_details->heightForWidth(width())
                         : m_details->sizeHint().height();
    m_details->setMaximumHeight(int(full * progress));
    m_fade->setEnabled(true);
    m_fade->setOpacity(progress);
}
