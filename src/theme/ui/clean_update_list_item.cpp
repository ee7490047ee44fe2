#include "theme/ui/clean_update_list_item.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/provider_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/rounded_path.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/update_thumbnail.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace {
constexpr const ListRowStyle& kUpdateRowStyle = ListRowStyles::update;
constexpr double kRadius = kUpdateRowStyle.radius;
const QString kFallbackAsset = QStringLiteral("assets/icons/website.svg");

QColor accent()
{
    return AppTheme::color(CleanUpdateListItem::kAccent);
}

// The colour of `role` in the theme around `w`, at `opacity` (the role's own alpha at 1).
QColor updateRowRoleColor(const QWidget* w, ColorRole role, double opacity = 1)
{
    const QColor c = roleColor(AppTheme::tokens(w), role);
    return opacity >= 1 ? c : AppTheme::withOpacity(c, opacity);
}

// A fixed-size rounded box filled with a colour, holding one child with padding; the padding and
// size follow the zoom.
class FilledBox final : public QWidget {
public:
    FilledBox(QWidget* child, QMarginsF padding, double radius,
              std::function<QColor(const QWidget*)> fill, CornerRadii corners = {})
        : m_padding(padding)
        , m_radius(radius)
        , m_corners(corners)
        , m_fill(std::move(fill))
    {
        auto* layout = new QHBoxLayout(this);
        layout->setSpacing(0);
        layout->addWidget(child);
        setAttribute(Qt::WA_TransparentForMouseEvents, child == nullptr);
        applyMetrics();
    }
    void applyMetrics()
    {
        layout()->setContentsMargins(
            ZoomScope::pxi(this, m_padding.left()), ZoomScope::pxi(this, m_padding.top()),
            ZoomScope::pxi(this, m_padding.right()), ZoomScope::pxi(this, m_padding.bottom()));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const CornerRadii radii =
            m_corners == CornerRadii{} ? CornerRadii::all(m_radius) : m_corners;
        p.fillPath(roundedRectPath(rect(), scaledRadii(this, radii)), m_fill(this));
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
            applyMetrics();
        }
        QWidget::changeEvent(event);
    }

private:
    QMarginsF m_padding;
    double m_radius;
    CornerRadii m_corners;
    std::function<QColor(const QWidget*)> m_fill;
};
} // namespace

CleanUpdateListItem::Importance CleanUpdateListItem::importanceFor(double score)
{
    if (score >= 9) {
        return Importance::critical;
    }
    return score >= 7 ? Importance::important : Importance::routine;
}

QString CleanUpdateListItem::importanceWord(Importance importance)
{
    switch (importance) {
    case Importance::critical:
        return QStringLiteral("Critical");
    case Importance::important:
        return QStringLiteral("Important");
    case Importance::routine:
        break;
    }
    return QStringLiteral("Routine");
}

QString CleanUpdateListItem::formatScore(double score)
{
    const double tenths = std::round(score * 10);
    const double whole = tenths / 10;
    const QString number = std::fmod(tenths, 10) == 0 ? QString::number(qint64(whole))
                                                      : QString::number(whole, 'f', 1);
    return number + QStringLiteral("/10");
}

QString CleanUpdateListItem::formatAuthorAndDate(const std::optional<QString>& sourceLabel,
                                                 const QString& date)
{
    if (sourceLabel && !sourceLabel->isEmpty()) {
        return *sourceLabel + QStringLiteral(" | ") + date;
    }
    return date;
}

std::optional<QString> CleanUpdateListItem::moreChipText(int developmentCount)
{
    if (developmentCount <= 1) {
        return std::nullopt;
    }
    return QStringLiteral("+") + QString::number(developmentCount - 1) + QStringLiteral(" more");
}

QColor CleanUpdateListItem::importanceColor() const
{
    if (!m_importance) {
        return {};
    }
    switch (*m_importance) {
    case Importance::critical:
        return accent();
    case Importance::important:
        return AppTheme::txtPrimary(this);
    case Importance::routine:
        break;
    }
    return AppTheme::txtTertiary(this);
}

CleanUpdateListItem::CleanUpdateListItem(const Options& options, QWidget* parent)
    : QWidget(parent)
{
    const bool scored = options.score.has_value();
    auto* container = new CleanContainer;
    container->setBorderRadius(kRadius);
    // The container holds its height to its size hint otherwise, cutting wrapped text.
    container->setFixedLogicalWidth(CleanContainer::kFill);
    container->setFixedLogicalHeight(CleanContainer::kFill);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(container);
    QVBoxLayout* column = container->bodyLayout();
    column->setSpacing(0);

    auto* body = new InkTapSurface;
    body->setRadius(CornerRadii::all(kRadius));
    body->setOnTap(options.onTap);
    body->setAccessibleName(options.title);
    m_body = body;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setSpacing(0);
    body->setPadding(kUpdateRowStyle.padding);

    auto* head = new QHBoxLayout;
    head->setSpacing(0);
    const QString asset =
        providerIconAsset(options.platform, kFallbackAsset).value_or(kFallbackAsset);
    const ChipStyle& badgeStyle = ChipStyles::updateBadge;
    auto* badge =
        new FilledBox(new AssetIconView(asset, kUpdateRowStyle.iconSize,
                                        [](const QWidget* w) {
                                            return updateRowRoleColor(w, kUpdateRowStyle.icon,
                                                                      kUpdateRowStyle.iconOpacity);
                                        }),
                      badgeStyle.padding, badgeStyle.radius, [](const QWidget* w) {
                          return updateRowRoleColor(w, ChipStyles::updateBadge.fill,
                                                    ChipStyles::updateBadge.fillOpacity);
                      });
    head->addWidget(badge, 0, Qt::AlignVCenter);
    head->addWidget(new ScaledGap(0, kUpdateRowStyle.iconGap));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(new ClampedTextLabel(
        options.title, TextStyles::rowSubtitle.withWeight(600).withSpacing(0.5),
        [](const QWidget* w) { return updateRowRoleColor(w, kUpdateRowStyle.title); }, 2));
    auto* meta = new StyledTextLabel(
        formatAuthorAndDate(options.sourceLabel, options.date), TextStyles::chipTag.withWeight(300),
        [](const QWidget* w) { return updateRowRoleColor(w, kUpdateRowStyle.meta); });
    meta->setWordWrap(false);
    meta->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(meta);
    head->addLayout(titles, 1);
    if (const auto chipText = moreChipText(options.developmentCount)) {
        const ChipStyle& chipStyle = ChipStyles::updateMore;
        auto* chipLabel = new StyledTextLabel(*chipText, TextStyles::chipTag, [](const QWidget* w) {
            return updateRowRoleColor(w, ChipStyles::updateMore.label);
        });
        chipLabel->setWordWrap(false);
        m_chip =
            new FilledBox(chipLabel, chipStyle.padding, chipStyle.radius, [](const QWidget* w) {
                return updateRowRoleColor(w, ChipStyles::updateMore.fill,
                                          ChipStyles::updateMore.fillOpacity);
            });
        head->addWidget(new ScaledGap(0, 8));
        head->addWidget(m_chip, 0, Qt::AlignVCenter);
        head->addWidget(new ScaledGap(0, kUpdateRowStyle.trailingGap));
    } else {
        head->addWidget(new ScaledGap(0, kUpdateRowStyle.trailingGap));
    }
    head->addWidget(new LineIconView(AppIcons::chevronRight, kUpdateRowStyle.chevronSize,
                                     [](const QWidget* w) {
                                         return updateRowRoleColor(w, kUpdateRowStyle.chevron,
                                                                   kUpdateRowStyle.chevronOpacity);
                                     }),
                    0, Qt::AlignVCenter);
    bodyColumn->addLayout(head);

    const bool hasSummary = !options.summary.trimmed().isEmpty();
    const bool hasThumbnail = options.thumbnailUrl.has_value();
    const auto primary = [](const QWidget* w) {
        return updateRowRoleColor(w, kUpdateRowStyle.subtitle);
    };
    if (hasSummary && hasThumbnail) {
        bodyColumn->addWidget(new ScaledGap(12));
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        m_thumbnail = new UpdateThumbnail(*options.thumbnailUrl, options.isVideo);
        row->addWidget(m_thumbnail, 0, Qt::AlignTop);
        row->addWidget(new ScaledGap(0, 12));
        m_summary = new ClampedTextLabel(options.summary, TextStyles::labelMedium, primary, 3);
        row->addWidget(m_summary, 1, Qt::AlignTop);
        bodyColumn->addLayout(row);
    } else if (hasSummary) {
        bodyColumn->addWidget(new ScaledGap(12));
        m_summary = new ClampedTextLabel(options.summary, TextStyles::labelMedium, primary, 2);
        bodyColumn->addWidget(m_summary);
    } else if (hasThumbnail) {
        bodyColumn->addWidget(new ScaledGap(12));
        m_thumbnail = new UpdateThumbnail(*options.thumbnailUrl, options.isVideo);
        bodyColumn->addWidget(m_thumbnail, 0, Qt::AlignLeft);
    }
    column->addWidget(body);

    if (scored) {
        body->setRadius(CornerRadii::top(kRadius));
        m_importance = importanceFor(*options.score);
        m_importanceText = importanceWord(*m_importance);
        m_scoreText = formatScore(*options.score);
        const auto tone = [this](const QWidget*) { return importanceColor(); };
        auto* footerRow = new QWidget;
        auto* row = new QHBoxLayout(footerRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(new LineIconView(AppIcons::trendingUp, 16, tone), 0, Qt::AlignVCenter);
        row->addWidget(new ScaledGap(0, 6));
        auto* word = new StyledTextLabel(m_importanceText,
                                         TextStyles::labelSmallStrong.withSpacing(0.25), tone);
        word->setWordWrap(false);
        row->addWidget(word, 0, Qt::AlignVCenter);
        row->addWidget(new ScaledGap(0, 6));
        auto* scoreLabel =
            new StyledTextLabel(m_scoreText, TextStyles::chipTag.withWeight(500),
                                [](const QWidget* w) { return AppTheme::txtTertiary(w); });
        scoreLabel->setWordWrap(false);
        row->addWidget(scoreLabel, 0, Qt::AlignVCenter);
        if (options.reason) {
            row->addWidget(new ScaledGap(0, 8));
            auto* reason =
                new StyledTextLabel(*options.reason, TextStyles::chipTag.withWeight(300),
                                    [](const QWidget* w) { return AppTheme::txtSecondary(w); });
            reason->setWordWrap(false);
            reason->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            row->addWidget(reason, 1, Qt::AlignVCenter);
        } else {
            row->addStretch(1);
        }
        m_footer = new FilledBox(
            footerRow, QMarginsF(16, 8, 16, 8), 0,
            [](const QWidget* w) { return AppTheme::bgSecondary(w); },
            CornerRadii{0, 0, kRadius, kRadius});
        m_footer->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        column->addWidget(m_footer);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}
