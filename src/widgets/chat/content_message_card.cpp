#include "theme/keld_tokens.h"
#include "widgets/chat/content_message_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/padded_box.h"
#include "theme/ui/rounded_path.h"
#include "utils/content_extraction.h"
#include "theme/zoom_scope.h"
#include "widgets/chat/rotating_chevron.h"
#include "widgets/chat/content_source_link.h"
#include "widgets/chat/link_cards/link_card_actions.h"
#include "widgets/score_chip.h"
#include "widgets/source_material_zone.h"
#include "widgets/unified_markdown_widget.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

constexpr double kRadius = 14;
constexpr double kSide = 18;
// The content card's toggles turn a little slower than the transcript's other chevrons.
constexpr int kChevronTurnMs = 180;
const QString kTag = QStringLiteral("[ContentMessageCard]");

// A text value that is not blank, trimmed; anything else is absent.
std::optional<QString> nonBlank(const Json* value)
{
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    const QString text = QString::fromStdString(value->get<std::string>()).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

std::optional<QString> nonBlank(const JsonObject& metadata, const char* key)
{
    return nonBlank(metadata.find(key));
}

// A text value as written; anything else is absent.
std::optional<QString> textOf(const Json* value)
{
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(value->get<std::string>());
}

const Json* member(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

void launch(const QString& url)
{
    LinkCardActions::launch(url, kTag);
}

ClampedTextLabel* text(const QString& value, const TextStyle& style,
                       ClampedTextLabel::ColorSource color, std::optional<int> lines = {})
{
    return new ClampedTextLabel(value, style, std::move(color), lines);
}

QColor warmBody(const QWidget* w)
{
    return AppTheme::warmTextBodyClr(w);
}

QColor warmMuted(const QWidget* w)
{
    return AppTheme::warmTextMutedClr(w);
}

} // namespace

// ---- readings ----

std::optional<double> ContentMessageCard::scoreOf(const JsonObject& metadata)
{
    const Json* value = metadata.find("relevanceScore");
    if (!value) {
        return std::nullopt;
    }
    double score = 0;
    if (value->is_number()) {
        score = value->get<double>();
    } else if (value->is_string()) {
        bool ok = false;
        score = QString::fromStdString(value->get<std::string>()).trimmed().toDouble(&ok);
        if (!ok) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    return std::isfinite(score) ? std::optional(score) : std::nullopt;
}

ContentMessageCard::ScoreBand ContentMessageCard::bandFor(std::optional<double> score)
{
    if (score && *score >= 8) {
        return ScoreBand::high;
    }
    if (score && *score >= 5) {
        return ScoreBand::middle;
    }
    return ScoreBand::low;
}

ContentMessageCard::ScoreColors ContentMessageCard::colorsFor(ScoreBand band, bool dark)
{
    // The score roles of the theme the card was built for (it rebuilds when the theme's
    // brightness changes).
    static const KeldTokens lightTokens = KeldTokens::light();
    static const KeldTokens darkTokens = KeldTokens::dark();
    const KeldTokens& t = dark ? darkTokens : lightTokens;
    QColor text;
    QColor fill;
    switch (band) {
    case ScoreBand::high:
        text = t.scoreHighText;
        fill = t.scoreHighFill;
        break;
    case ScoreBand::middle:
        text = t.scoreMiddleText;
        fill = t.scoreMiddleFill;
        break;
    case ScoreBand::low:
        text = t.scoreLowText;
        fill = t.scoreLowFill;
        break;
    }
    return {text, fill, AppTheme::withOpacity(text, 0.15)};
}

std::optional<QString> ContentMessageCard::platformOf(const JsonObject& metadata)
{
    if (const auto platform = textOf(metadata.find("platform"))) {
        return platform;
    }
    if (metadata.find("platform")) {
        return std::nullopt;
    }
    return textOf(metadata.find("consolidatedFrom"));
}

std::optional<QString> ContentMessageCard::effectivePlatformOf(const JsonObject& metadata)
{
    if (auto platform = platformOf(metadata)) {
        return platform;
    }
    for (const char* key : {"tweet", "tweetText", "tweetAuthorHandle", "tweet_author_username"}) {
        if (metadata.find(key)) {
            return QStringLiteral("tweet");
        }
    }
    for (const char* key : {"videoTitle", "videoThumbnailUrl"}) {
        if (metadata.find(key)) {
            return QStringLiteral("youtube");
        }
    }
    return std::nullopt;
}

bool ContentMessageCard::isStoryUpdate(const std::optional<QString>& effectivePlatform)
{
    static const QStringList story{QStringLiteral("tweet"), QStringLiteral("news"),
                                   QStringLiteral("youtube"), QStringLiteral("linkedin")};
    return effectivePlatform && story.contains(*effectivePlatform);
}

QString ContentMessageCard::platformIconAsset(const std::optional<QString>& platform)
{
    if (!platform) {
        return {};
    }
    if (*platform == QLatin1String("news")) {
        return QStringLiteral("assets/icons/news.svg");
    }
    if (*platform == QLatin1String("tweet")) {
        return QStringLiteral("assets/icons/x.svg");
    }
    if (*platform == QLatin1String("youtube")) {
        return QStringLiteral("assets/icons/youtube.svg");
    }
    if (*platform == QLatin1String("linkedin")) {
        return QStringLiteral("assets/icons/linkedin.svg");
    }
    return {};
}

QList<ContentMessageCard::MandateRow> ContentMessageCard::mandateRows(const JsonObject& metadata)
{
    QStringList ids;
    if (const Json* list = metadata.find("matchedMandateIds"); list && list->is_array()) {
        for (const Json& entry : *list) {
            if (entry.is_string()) {
                ids.append(QString::fromStdString(entry.get<std::string>()));
            }
        }
    }
    QList<MandateRow> rows;
    if (!ids.isEmpty()) {
        QHash<QString, QString> conditions;
        if (const Json* list = metadata.find("matchedMandateConditions");
            list && list->is_array()) {
            for (const Json& entry : *list) {
                const auto id = textOf(member(entry, "id"));
                const auto condition = textOf(member(entry, "condition"));
                if (id && condition) {
                    conditions.insert(*id, *condition);
                }
            }
        }
        QHash<QString, QString> reasonings;
        if (const Json* list = metadata.find("mandateReasonings"); list && list->is_array()) {
            for (const Json& entry : *list) {
                const auto id = textOf(member(entry, "id"));
                const auto reasoning = nonBlank(member(entry, "reasoning"));
                if (id && reasoning) {
                    reasonings.insert(*id, *reasoning);
                }
            }
        }
        for (const QString& id : ids) {
            MandateRow row{conditions.value(id, id), std::nullopt};
            if (reasonings.contains(id)) {
                row.reasoning = reasonings.value(id);
            }
            rows.append(row);
        }
        return rows;
    }
    const auto mandateId = textOf(metadata.find("mandateId"));
    if (!mandateId || mandateId->isEmpty()) {
        return rows;
    }
    const auto description = textOf(metadata.find("mandateDescription"));
    rows.append({description && !description->isEmpty() ? *description : *mandateId,
                 nonBlank(metadata, "mandateReasoning")});
    return rows;
}

QString ContentMessageCard::formatDate(const QString& isoText)
{
    const auto parsed = Timestamp::parseIso8601(isoText.trimmed());
    if (!parsed) {
        return {};
    }
    // A UTC reading stays in UTC and a local one stays local: shown as written.
    const QDateTime dateTime =
        parsed->isUtc() ? parsed->toQDateTime().toUTC() : parsed->toQDateTime().toLocalTime();
    static const std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QLatin1String(months.at(size_t(date.month() - 1))) + QLatin1Char(' ') +
           QString::number(date.day()) + QStringLiteral(", ") + QString::number(date.year()) +
           QStringLiteral(", ") + QString::number(hour) + QLatin1Char(':') +
           QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')) +
           (time.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QString ContentMessageCard::rulesToggleLabel(int count, bool shown)
{
    return shown
               ? QStringLiteral("Hide matched rules")
               : QStringLiteral("Show matched rules (") + QString::number(count) + QLatin1Char(')');
}

// ---- widget ----

ContentMessageCard::ContentMessageCard(QString content, JsonObject metadata, Timestamp createdAt,
                                       QWidget* parent)
    : QWidget(parent)
    , m_content(std::move(content))
    , m_metadata(std::move(metadata))
    , m_createdAt(createdAt)
{
    setObjectName(QStringLiteral("ContentMessageCard"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(1, 1, 1, 1);
    m_column->setSpacing(0);
    rebuild();
}

void ContentMessageCard::setData(QString content, JsonObject metadata, Timestamp createdAt)
{
    m_content = std::move(content);
    m_metadata = std::move(metadata);
    m_createdAt = createdAt;
    rebuild();
}

void ContentMessageCard::toggleRules()
{
    if (m_ruleCount == 0) {
        return;
    }
    m_rulesShown = !m_rulesShown;
    applyOpenStates();
}

void ContentMessageCard::toggleWhy()
{
    m_whyOpen = !m_whyOpen;
    applyOpenStates();
}

void ContentMessageCard::toggleExtended()
{
    m_extendedOpen = !m_extendedOpen;
    applyOpenStates();
}

QWidget* ContentMessageCard::makeRule(double inset)
{
    auto* rule = new QWidget;
    rule->setObjectName(QStringLiteral("ContentCardRule"));
    rule->setFixedHeight(1);
    // Logical; the card scales it when it draws the line.
    rule->setProperty("inset", inset);
    m_rules.append(rule);
    return rule;
}

QWidget* ContentMessageCard::buildHeader(const QList<MandateRow>& rows)
{
    const std::optional<QString> source = nonBlank(m_metadata, "sourceName");
    const std::optional<QString> sourceUrl = nonBlank(m_metadata, "sourceUrl");
    const std::optional<double> score = scoreOf(m_metadata);
    QString dateText;
    if (const Json* published = m_metadata.find("publishedAt")) {
        dateText = published->is_string()
                       ? formatDate(QString::fromStdString(published->get<std::string>()))
                       : QString();
    } else {
        dateText = formatDate(m_createdAt.toIso8601());
    }
    const bool metaShown = source || score || !dateText.isEmpty();
    if (!metaShown && rows.isEmpty()) {
        return nullptr;
    }

    auto* band = new InkTapSurface;
    band->setObjectName(QStringLiteral("ContentCardHeader"));
    band->setRadius(CornerRadii::top(kRadius - 1));
    auto* column = new QVBoxLayout(band);
    column->setSpacing(0);
    band->setPadding(QMarginsF(kSide, 12, kSide, 12));

    if (metaShown) {
        auto* metaRow = new PaddedBox(Qt::Horizontal, QMarginsF(), 8);
        QBoxLayout* meta = metaRow->box();
        const QString asset = platformIconAsset(platformOf(m_metadata));
        if (!asset.isEmpty()) {
            auto* icon = new AssetIconView(asset, 14, warmMuted);
            icon->setObjectName(QStringLiteral("ContentCardPlatformIcon"));
            meta->addWidget(icon, 0, Qt::AlignVCenter);
        }
        if (source) {
            const QString url = sourceUrl.value_or(QString());
            auto* link =
                new ContentSourceLink(*source, sourceUrl.has_value(), [url] { launch(url); });
            link->setObjectName(QStringLiteral("ContentCardSource"));
            meta->addWidget(link, 0, Qt::AlignVCenter);
        }
        if (score) {
            const ScoreColors colors = colorsFor(bandFor(score), AppTheme::isDark(this));
            auto* chip = new ScoreChip(*score, colors.text, colors.fill, colors.border);
            chip->setObjectName(QStringLiteral("ContentCardScore"));
            chip->setAccessibleName(QStringLiteral("Relevance ") + chip->text());
            meta->addWidget(chip, 0, Qt::AlignVCenter);
        }
        if (!dateText.isEmpty()) {
            auto* separator = text(QStringLiteral("·"), AppTheme::caption, warmMuted, 1);
            separator->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            meta->addWidget(separator, 0, Qt::AlignVCenter);
            auto* date = text(dateText, AppTheme::caption, warmMuted, 1);
            date->setObjectName(QStringLiteral("ContentCardDate"));
            // Room for the month and day before the source name gives way.
            date->setMinimumWidth(72);
            meta->addWidget(date, 1, Qt::AlignVCenter);
        } else {
            meta->addStretch(1);
        }
        if (!rows.isEmpty()) {
            m_rulesChevron = new RotatingChevron(
                16, {.icon = AppIcons::chevronDown,
                     .openAngle = 180,
                     .turnMs = kChevronTurnMs,
                     .color = [](const QWidget* w) { return AppTheme::tokens(w).accentInk; }});
            m_rulesChevron->setObjectName(QStringLiteral("ContentCardRulesChevron"));
            meta->addWidget(m_rulesChevron, 0, Qt::AlignVCenter);
        }
        column->addWidget(metaRow);
    }

    if (!rows.isEmpty()) {
        auto* list = new PaddedBox(Qt::Vertical, QMarginsF(0, metaShown ? 10 : 0, 0, 0), 10);
        list->setObjectName(QStringLiteral("ContentCardRuleList"));
        QBoxLayout* listColumn = list->box();
        listColumn->addWidget(makeRule(0));
        for (const MandateRow& row : rows) {
            auto* line = new QHBoxLayout;
            line->setSpacing(8);
            line->addWidget(
                text(QStringLiteral("•"), AppTheme::labelMedium.withSize(13), warmBody, 1), 0,
                Qt::AlignTop);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto* condition = text(row.condition, AppTheme::labelMedium.withSize(13), warmBody);
            condition->setObjectName(QStringLiteral("ContentCardRuleCondition"));
            texts->addWidget(condition);
            if (row.reasoning) {
                auto* reasoning = text(*row.reasoning, AppTheme::caption, warmMuted);
                reasoning->setObjectName(QStringLiteral("ContentCardRuleReasoning"));
                texts->addWidget(reasoning);
            }
            line->addLayout(texts, 1);
            listColumn->addLayout(line);
        }
        column->addWidget(list);
        m_ruleList = list;
        band->setOnTap([this] { toggleRules(); });
    }
    m_headerBand = band;
    m_mutedAreas.append(band);
    return band;
}

QWidget* ContentMessageCard::buildBody(bool headerShown, bool sectionFollows)
{
    auto* body = new PaddedBox(
        Qt::Vertical, QMarginsF(kSide, headerShown ? 16 : 18, kSide, sectionFollows ? 12 : 18));
    body->setObjectName(QStringLiteral("ContentCardBody"));
    QBoxLayout* column = body->box();
    const std::optional<QString> effective = effectivePlatformOf(m_metadata);
    const std::optional<QString> smart = nonBlank(m_metadata, "smartBrevitySummary");
    if (!isStoryUpdate(effective)) {
        column->addWidget(
            new UnifiedMarkdownWidget(m_content, QMarginsF(), MarkdownWidgetVariant::conversation));
        return body;
    }
    SourceMaterialZone::Inputs inputs;
    inputs.platform = *effective;
    inputs.postText = nonBlank(m_metadata, "tweetText");
    if (!inputs.postText) {
        if (const Json* tweet = m_metadata.find("tweet"); tweet && tweet->is_object()) {
            inputs.postText = nonBlank(member(*tweet, "text"));
            if (!inputs.postText) {
                inputs.postText = nonBlank(member(*tweet, "story"));
            }
        }
    }
    if (!inputs.postText) {
        inputs.postText = legacyTweetText(m_content);
    }
    std::optional<QString> handle = m_metadata.find("tweetAuthorHandle")
                                        ? nonBlank(m_metadata, "tweetAuthorHandle")
                                        : nonBlank(m_metadata, "tweet_author_username");
    if (handle && !handle->startsWith(QLatin1Char('@'))) {
        handle = QLatin1Char('@') + *handle;
    }
    inputs.authorHandle = handle;
    if (const Json* media = m_metadata.find("mediaItems"); media && media->is_array()) {
        for (const Json& item : *media) {
            if (item.is_object()) {
                inputs.mediaItems.append(JsonObject(item));
            }
        }
    }
    inputs.replyContext = JsonObject::copyOf(m_metadata.json(), "replyContext");
    inputs.headline = nonBlank(m_metadata, "articleHeadline");
    if (!inputs.headline) {
        inputs.headline = firstMeaningfulLine(smart);
    }
    inputs.videoTitle = nonBlank(m_metadata, "videoTitle");
    if (!inputs.videoTitle) {
        inputs.videoTitle = firstMeaningfulLine(m_content);
    }
    inputs.thumbnailUrl = nonBlank(m_metadata, "videoThumbnailUrl");
    inputs.sourceUrl = nonBlank(m_metadata, "sourceUrl");
    inputs.fallbackLine = firstMeaningfulLine(smart);
    auto* zone = new SourceMaterialZone(std::move(inputs), [](const QString& url) { launch(url); });
    zone->setObjectName(QStringLiteral("ContentCardSourceZone"));
    column->addWidget(zone);
    return body;
}

QWidget* ContentMessageCard::buildToggleRow(const QString& label, RotatingChevron** chevron,
                                            void (ContentMessageCard::*toggle)())
{
    auto* row = new InkTapSurface;
    auto* line = new QHBoxLayout(row);
    line->setSpacing(8);
    row->setPadding(QMarginsF(kSide, 10, kSide, 10));
    *chevron = new RotatingChevron(14, {.icon = AppIcons::chevronRight,
                                        .openAngle = 90,
                                        .turnMs = kChevronTurnMs,
                                        .color = warmMuted});
    line->addWidget(*chevron, 0, Qt::AlignVCenter);
    line->addWidget(text(label, AppTheme::labelMedium.withSize(13).withWeight(600), warmBody, 1), 1,
                    Qt::AlignVCenter);
    row->setOnTap([this, toggle] { (this->*toggle)(); });
    m_mutedAreas.append(row);
    return row;
}

void ContentMessageCard::rebuild()
{
    if (m_inner) {
        // Deferred: the rebuild may run inside a handler of one of its own children.
        m_column->removeWidget(m_inner);
        m_inner->hide();
        m_inner->setParent(nullptr);
        m_inner->deleteLater();
    }
    m_builtDark = AppTheme::isDark(this);
    m_mutedAreas.clear();
    m_rules.clear();
    m_inner = new QWidget(this);
    auto* column = new QVBoxLayout(m_inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_column->addWidget(m_inner);

    const QList<MandateRow> rows = mandateRows(m_metadata);
    m_ruleCount = int(rows.size());
    if (m_ruleCount == 0) {
        m_rulesShown = false;
    }
    const std::optional<QString> principal = nonBlank(m_metadata, "principalSummary");
    const std::optional<QString> smart = nonBlank(m_metadata, "smartBrevitySummary");
    std::optional<QString> synthesis = nonBlank(m_metadata, "personalSynthesis");
    if (!synthesis) {
        synthesis = nonBlank(m_metadata, "relevanceReason");
    }
    const std::optional<QString> lead = principal ? principal : smart ? smart : synthesis;
    const bool extendedShown = principal && smart;
    const bool whyShown = synthesis && (principal || smart);

    QWidget* header = buildHeader(rows);
    if (header) {
        column->addWidget(header);
    }
    column->addWidget(buildBody(header != nullptr, lead || whyShown));

    if (lead) {
        column->addWidget(makeRule(kSide));
        auto* leadBox = new PaddedBox(Qt::Vertical, QMarginsF(kSide, 12, kSide, 16));
        auto* leadText =
            new UnifiedMarkdownWidget(*lead, QMarginsF(), MarkdownWidgetVariant::conversation);
        leadText->setObjectName(QStringLiteral("ContentCardLead"));
        leadBox->box()->addWidget(leadText);
        column->addWidget(leadBox);
    }
    if (extendedShown) {
        column->addWidget(makeRule(0));
        RotatingChevron* chevron = nullptr;
        m_extendedRow = buildToggleRow(QStringLiteral("Extended Summary"), &chevron,
                                       &ContentMessageCard::toggleExtended);
        m_extendedRow->setObjectName(QStringLiteral("ContentCardExtendedToggle"));
        m_extendedChevron = chevron;
        column->addWidget(m_extendedRow);
        auto* body = new PaddedBox(Qt::Vertical, QMarginsF(kSide, 0, kSide, 14));
        body->setObjectName(QStringLiteral("ContentCardExtendedBody"));
        body->box()->addWidget(
            new UnifiedMarkdownWidget(*smart, QMarginsF(), MarkdownWidgetVariant::conversation));
        m_extendedBody = body;
        m_mutedAreas.append(body);
        column->addWidget(body);
    }
    if (whyShown) {
        column->addWidget(makeRule(0));
        RotatingChevron* chevron = nullptr;
        m_whyRow = buildToggleRow(QStringLiteral("Why this matters"), &chevron,
                                  &ContentMessageCard::toggleWhy);
        m_whyRow->setObjectName(QStringLiteral("ContentCardWhyToggle"));
        m_whyChevron = chevron;
        column->addWidget(m_whyRow);
        auto* body = new PaddedBox(Qt::Vertical, QMarginsF(kSide, 0, kSide, 14));
        body->setObjectName(QStringLiteral("ContentCardWhyBody"));
        QBoxLayout* bodyColumn = body->box();
        auto* label = text(*synthesis, AppTheme::labelMedium, warmBody);
        label->setObjectName(QStringLiteral("ContentCardWhyText"));
        bodyColumn->addWidget(label);
        m_whyBody = body;
        m_mutedAreas.append(body);
        column->addWidget(body);
    }
    applyOpenStates(false);
    // A rebuild of a card already on screen shows its new content at once.
    m_inner->setVisible(true);
}

void ContentMessageCard::applyOpenStates(bool animated)
{
    if (m_ruleList) {
        m_ruleList->setVisible(m_rulesShown);
    }
    if (m_rulesChevron) {
        m_rulesChevron->setOpen(m_rulesShown, animated);
        m_rulesChevron->setAccessibleName(rulesToggleLabel(m_ruleCount, m_rulesShown));
    }
    if (m_headerBand && m_ruleCount > 0) {
        m_headerBand->setAccessibleName(rulesToggleLabel(m_ruleCount, m_rulesShown));
    }
    const auto applySection = [animated](QWidget* row, RotatingChevron* chevron, QWidget* body,
                                         bool open, const QString& what) {
        if (!row) {
            return;
        }
        body->setVisible(open);
        chevron->setOpen(open, animated);
        const QString label = (open ? QStringLiteral("Hide ") : QStringLiteral("Show ")) + what;
        chevron->setAccessibleName(label);
        row->setAccessibleName(label);
    };
    applySection(m_extendedRow, m_extendedChevron, m_extendedBody, m_extendedOpen,
                 QStringLiteral("extended summary"));
    applySection(m_whyRow, m_whyChevron, m_whyBody, m_whyOpen, QStringLiteral("why this matters"));
    // The hover wash of a toggle row that closes the card follows its rounded foot.
    const CornerRadii foot{0, 0, kRadius - 1, kRadius - 1};
    if (auto* row = qobject_cast<InkTapSurface*>(m_extendedRow.data())) {
        row->setRadius(!m_whyRow && !m_extendedOpen ? foot : CornerRadii{});
    }
    if (auto* row = qobject_cast<InkTapSurface*>(m_whyRow.data())) {
        row->setRadius(!m_whyOpen ? foot : CornerRadii{});
    }
    update();
}

void ContentMessageCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) &&
        AppTheme::isDark(this) != m_builtDark) {
        rebuild();
    }
}

void ContentMessageCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath outline =
        roundedRectPath(box, CornerRadii::all(ZoomScope::px(this, kRadius)));
    painter.setClipPath(outline);
    painter.fillPath(outline, AppTheme::bgCard(this));
    const auto regionOf = [this](const QWidget* w) {
        return QRectF(QRect(w->mapTo(this, QPoint(0, 0)), w->size()));
    };
    for (const QPointer<QWidget>& area : m_mutedAreas) {
        if (area && area->isVisibleTo(this)) {
            painter.fillRect(regionOf(area), AppTheme::warmSurfaceMutedClr(this));
        }
    }
    const QColor ruleColor = AppTheme::warmBorderSubtleClr(this);
    painter.setPen(QPen(ruleColor, 0.5));
    for (const QPointer<QWidget>& rule : m_rules) {
        if (rule && rule->isVisibleTo(this)) {
            const QRectF r = regionOf(rule);
            const double inset = ZoomScope::px(this, rule->property("inset").toDouble());
            painter.drawLine(QPointF(r.left() + inset, r.center().y()),
                             QPointF(r.right() - inset, r.center().y()));
        }
    }
    if (m_headerBand) {
        const QRectF r = regionOf(m_headerBand);
        painter.drawLine(QPointF(r.left(), r.bottom() - 0.25),
                         QPointF(r.right(), r.bottom() - 0.25));
    }
    painter.setClipping(false);
    painter.setPen(QPen(ruleColor, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}
