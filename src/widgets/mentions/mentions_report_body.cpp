#include "widgets/mentions/mentions_report_body.h"

#include "state/navigation_sink.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/provider_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "utils/format_utils.h"
#include "utils/uri_components.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QDesktopServices>
#include <QPainter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace MentionsBodyParts {

QColor primary(const QWidget* w)
{
    return AppTheme::txtPrimary(w);
}

QColor secondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

QColor tertiary(const QWidget* w)
{
    return AppTheme::txtTertiary(w);
}

QColor positive(const QWidget* context)
{
    return AppTheme::tokens(context).statusSuccess;
}

QColor negative(const QWidget* context)
{
    return AppTheme::tokens(context).statusDanger;
}

qint64 countOf(const QList<std::pair<QString, qint64>>& counts, const QString& key)
{
    for (const auto& [name, count] : counts) {
        if (name == key) {
            return count;
        }
    }
    return 0;
}

// The 8-pixel dot of a mention's sentiment.
class SentimentDot final : public QWidget {
public:
    explicit SentimentDot(std::optional<QString> sentiment)
        : m_sentiment(std::move(sentiment))
    {
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor color = tertiary(this);
        if (m_sentiment == u"positive"_s) {
            color = positive(this);
        } else if (m_sentiment == u"negative"_s) {
            color = negative(this);
        } else if (m_sentiment != u"neutral"_s) {
            color = AppTheme::withOpacity(color, 0.4);
        }
        painter.setBrush(color);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    std::optional<QString> m_sentiment;
};

DecoratedTapSurface* card(Qt::Orientation orientation, const QMarginsF& padding)
{
    return new DecoratedTapSurface(orientation, padding, [](const QWidget* context) {
        BoxDecoration d;
        d.radius = CornerRadii::all(8);
        d.fill = AppTheme::bgCard(context);
        d.borderColor = AppTheme::bdrLight(context);
        d.borderWidth = 1;
        return d;
    });
}

QWidget* counterPill(const QString& label, qint64 count,
                     std::function<QColor(const QWidget*)> color, bool emphasised)
{
    auto* pill = new DecoratedTapSurface(
        Qt::Horizontal, QMarginsF(10, 4, 10, 4), [color, emphasised](const QWidget* context) {
            BoxDecoration d;
            d.radius = CornerRadii::all(12);
            if (emphasised) {
                d.fill = AppTheme::withOpacity(color(context), 0.10);
                d.borderColor = AppTheme::withOpacity(color(context), 0.35);
                d.borderWidth = 1;
            } else {
                d.fill = AppTheme::bgSecondary(context);
            }
            return d;
        });
    pill->setObjectName(u"counterPill"_s);
    pill->setAccessibleName(QString::number(count) + u' ' + label);
    pill->box()->setSpacing(6);
    pill->box()->addWidget(
        new StyledTextLabel(QString::number(count), TextStyles::labelStrong, color));
    pill->box()->addWidget(new StyledTextLabel(label, TextStyles::caption, secondary));
    return pill;
}

// Lays its children out left to right, wrapping onto further rows.
class WrapRow final : public QWidget {
public:
    void add(QWidget* child)
    {
        child->setParent(this);
        m_children.append(child);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return place(width, false); }
    [[nodiscard]] QSize sizeHint() const override { return {400, place(400, false)}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
    int place(int width, bool apply) const
    {
        int x = 0;
        int y = 0;
        int line = 0;
        for (QWidget* child : m_children) {
            const QSize size = child->sizeHint();
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += line + 8;
                line = 0;
            }
            if (apply) {
                child->setGeometry(x, y, size.width(), size.height());
            }
            x += size.width() + 8;
            line = std::max(line, size.height());
        }
        return y + line;
    }
    QList<QWidget*> m_children;
};

} // namespace MentionsBodyParts

MentionsReportBody::MentionsReportBody(MentionsReportViewModel model, Environment environment,
                                       QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
    , m_env(std::move(environment))
{
    using namespace MentionsBodyParts;
    setObjectName(u"mentionsReportBody"_s);
    if (!m_env.openExternal) {
        m_env.openExternal = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }
    if (!m_env.push) {
        m_env.push = [](const QString& location) { NavigationSink::instance().push(location); };
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // The header card.
    auto* header = card(Qt::Vertical, QMarginsF(16, 14, 16, 14));
    header->setObjectName(u"mentionsHeader"_s);
    header->box()->setSpacing(12);
    auto* first = new QHBoxLayout;
    auto* total =
        new StyledTextLabel(totalText(m_model.totalMentions), TextStyles::cardHeading, primary);
    total->setObjectName(u"mentionsTotal"_s);
    first->addWidget(total);
    first->addStretch(1);
    if (!m_model.dateLabel.isEmpty()) {
        first->addWidget(new StyledTextLabel(m_model.dateLabel, TextStyles::caption, secondary));
    }
    header->box()->addLayout(first);
    if (m_model.synthesis && m_model.synthesis->counters) {
        const MentionsCounters& c = *m_model.synthesis->counters;
        auto* strip = new WrapRow;
        strip->setObjectName(u"countersStrip"_s);
        strip->add(counterPill(u"Casual"_s, countOf(c.byType, u"casual"_s), tertiary, false));
        strip->add(counterPill(u"Quoted"_s, countOf(c.byType, u"quoted"_s), secondary, false));
        strip->add(counterPill(u"Featured"_s, countOf(c.byType, u"featured"_s), secondary, false));
        strip->add(
            counterPill(u"Development"_s, countOf(c.byType, u"developmental"_s), secondary, false));
        strip->add(
            counterPill(u"Positive"_s, countOf(c.bySentiment, u"positive"_s), positive, false));
        strip->add(
            counterPill(u"Negative"_s, countOf(c.bySentiment, u"negative"_s), negative, false));
        strip->add(
            counterPill(u"Urgent"_s, c.urgent, c.urgent >= 1 ? negative : tertiary, c.urgent >= 1));
        header->box()->addWidget(strip);
    }
    if (!m_model.byPlatform.isEmpty()) {
        QList<std::pair<QString, qint64>> counts;
        for (auto it = m_model.byPlatform.cbegin(); it != m_model.byPlatform.cend(); ++it) {
            counts.append({it.key(), it.value()});
        }
        std::stable_sort(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        auto* chips = new WrapRow;
        chips->setObjectName(u"platformChips"_s);
        for (const auto& [platform, count] : counts) {
            auto* chip = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(10, 3, 10, 3),
                                                 [](const QWidget* context) {
                                                     BoxDecoration d;
                                                     d.radius = CornerRadii::all(10);
                                                     d.fill = AppTheme::bgSecondary(context);
                                                     return d;
                                                 });
            chip->setObjectName(u"platformChip"_s);
            const QString text = platform + u" · "_s + QString::number(count);
            chip->setAccessibleName(text);
            chip->box()->addWidget(new StyledTextLabel(text, TextStyles::caption, secondary));
            chips->add(chip);
        }
        header->box()->addWidget(chips);
    }
    column->addWidget(header);

    // The synthesis.
    const std::optional<QString> summary =
        m_model.synthesis ? m_model.synthesis->executiveSummary : std::nullopt;
    if (summary && !summary->isEmpty()) {
        auto* box = card(Qt::Vertical, QMarginsF(16, 14, 16, 14));
        box->setObjectName(u"executiveSummary"_s);
        box->box()->setSpacing(8);
        box->box()->addWidget(
            new StyledTextLabel(u"What I am seeing"_s, TextStyles::rowTitle, primary));
        auto* text = new StyledTextLabel(*summary, TextStyles::readingText, primary);
        text->setWordWrap(true);
        box->box()->addWidget(text);
        if (const auto& at = m_model.synthesis->composedAt) {
            box->box()->addWidget(new StyledTextLabel(
                u"Summary updated "_s + at->toQDateTime().toLocalTime().toString(u"h:mm AP"_s),
                TextStyles::caption, secondary));
        }
        column->addWidget(box);
    } else if (m_model.notice && !m_model.notice->isEmpty()) {
        auto* hint = card(Qt::Horizontal, QMarginsF(16, 12, 16, 12));
        hint->setObjectName(u"pendingSynthesis"_s);
        hint->box()->addWidget(
            new StyledTextLabel(*m_model.notice, TextStyles::cardText, secondary));
        column->addWidget(hint);
    }

    // The mentions.
    if (m_model.rows.isEmpty()) {
        if (QWidget* empty = m_env.emptyState ? m_env.emptyState() : nullptr) {
            column->addWidget(empty);
        }
    } else if (isRich(m_model.rows)) {
        column->addWidget(
            new StyledTextLabel(u"All mentions ("_s + QString::number(m_model.rows.size()) + u')',
                                TextStyles::rowHeading, primary));
        QList<MentionRowItem> sorted = m_model.rows;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return sentimentRank(a.sentiment) < sentimentRank(b.sentiment);
        });
        for (const MentionRowItem& row : sorted) {
            auto* tile = card(Qt::Vertical, QMarginsF(14, 12, 14, 12));
            tile->setObjectName(u"richMention"_s);
            tile->box()->setSpacing(6);
            auto* line = new QHBoxLayout;
            line->setSpacing(8);
            line->addWidget(new SentimentDot(row.sentiment), 0, Qt::AlignVCenter);
            line->addWidget(new StyledTextLabel(row.author.value_or(u"Unknown"_s),
                                                TextStyles::rowTitle, primary));
            line->addStretch(1);
            QStringList meta;
            if (row.type) {
                meta << *row.type;
            }
            meta << row.platform;
            if (row.relevanceScore) {
                meta << QString::number(*row.relevanceScore) + u"/10"_s;
            }
            auto* metaLabel =
                new StyledTextLabel(meta.join(u" · "_s), TextStyles::caption, secondary);
            metaLabel->setObjectName(u"mentionMeta"_s);
            line->addWidget(metaLabel);
            tile->box()->addLayout(line);
            if (row.content && !row.content->isEmpty()) {
                auto* content = new StyledTextLabel(*row.content, TextStyles::cardText, primary);
                content->setWordWrap(true);
                tile->box()->addWidget(content);
            }
            if (row.rationale && !row.rationale->isEmpty()) {
                auto* rationale =
                    new ClampedTextLabel(*row.rationale, TextStyles::rowSubtitle, secondary);
                rationale->setItalic(true);
                tile->box()->addWidget(rationale);
            }
            if (row.sourceUrl && !row.sourceUrl->isEmpty()) {
                tile->setOnTap([this, row] { openRow(row); });
            }
            column->addWidget(tile);
        }
    } else {
        auto* list = card(Qt::Vertical, QMarginsF(0, 4, 0, 4));
        list->setObjectName(u"simpleMentions"_s);
        list->box()->setSpacing(0);
        for (int i = 0; i < m_model.rows.size(); ++i) {
            const MentionRowItem& row = m_model.rows.at(i);
            const bool tinted = i % 2 == 0;
            auto* item = new DecoratedTapSurface(
                Qt::Horizontal, QMarginsF(14, 10, 14, 10), [tinted](const QWidget* context) {
                    BoxDecoration d;
                    if (tinted) {
                        d.fill = AppTheme::subtleOverlay(context, 0.03);
                    }
                    return d;
                });
            item->setObjectName(u"simpleMention"_s);
            item->box()->setSpacing(10);
            item->box()->addWidget(new SentimentDot(row.sentiment), 0, Qt::AlignTop);
            if (const auto asset = providerIconAsset(row.platform)) {
                item->box()->addWidget(new AssetIconView(*asset, 16, secondary), 0, Qt::AlignTop);
            } else {
                item->box()->addWidget(new LineIconView(AppIcons::globe, 16, secondary), 0,
                                       Qt::AlignTop);
            }
            auto* text = new QVBoxLayout;
            text->setSpacing(2);
            const QString title =
                row.title && !row.title->trimmed().isEmpty() ? *row.title : u"Untitled mention"_s;
            text->addWidget(new ClampedTextLabel(title, TextStyles::rowTitle, primary, 2));
            if (row.snippet) {
                text->addWidget(
                    new ClampedTextLabel(*row.snippet, TextStyles::rowSubtitle, secondary, 2));
            }
            text->addWidget(new StyledTextLabel(FormatUtils::formatRelativeTime(row.createdAt),
                                                TextStyles::caption, tertiary));
            item->box()->addLayout(text, 1);
            const bool hasUrl = row.sourceUrl && !row.sourceUrl->isEmpty();
            if (hasUrl || row.id) {
                item->box()->addWidget(
                    new LineIconView(hasUrl ? AppIcons::externalLink : AppIcons::chevronRight, 14,
                                     [](const QWidget* w) {
                                         return AppTheme::withOpacity(AppTheme::txtTertiary(w),
                                                                      0.7);
                                     }),
                    0, Qt::AlignVCenter);
                item->setOnTap([this, row] { openRow(row); });
            }
            list->box()->addWidget(item);
        }
        column->addWidget(list);
    }
}

QString MentionsReportBody::totalText(qint64 total)
{
    return QString::number(total) + (total == 1 ? u" mention"_s : u" mentions"_s);
}

int MentionsReportBody::sentimentRank(const std::optional<QString>& sentiment)
{
    if (sentiment == u"negative"_s) {
        return 0;
    }
    if (sentiment == u"positive"_s) {
        return 1;
    }
    if (sentiment == u"neutral"_s) {
        return 2;
    }
    return 3;
}

bool MentionsReportBody::isRich(const QList<MentionRowItem>& rows)
{
    return std::all_of(rows.begin(), rows.end(), [](const MentionRowItem& row) {
        return !row.title && (row.author || row.content);
    });
}

bool MentionsReportBody::isWebLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"https"_s || scheme == u"http"_s) && !url.host().isEmpty();
}

bool MentionsReportBody::openRow(const MentionRowItem& row)
{
    if (row.sourceUrl && !row.sourceUrl->isEmpty()) {
        // Only web links leave the app: a mention's address is outside text.
        const QUrl url(*row.sourceUrl, QUrl::StrictMode);
        if (isWebLink(url) && m_env.openExternal(url)) {
            return true;
        }
    }
    if (row.id && isVisible()) {
        m_env.push(u"/conversation/"_s + UriComponents::encodePathComponent(*row.id));
        return true;
    }
    return false;
}
