#include "widgets/proposals/batch_table_row.h"

#include "theme/app_fonts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/provider_icons.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "widgets/chat/chat_text_label.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr double kChevron = 16;
constexpr double kChevronBox = 24;
constexpr double kPlatformIcon = 14;

} // namespace

BatchTableRow::BatchTableRow(BatchProposalRow row, bool striped, bool kept,
                             std::function<void()> onToggleKeep, QWidget* parent)
    : QWidget(parent)
    , m_row(std::move(row))
    , m_striped(striped)
    , m_kept(kept)
    , m_onToggleKeep(std::move(onToggleKeep))
{
    setObjectName(QStringLiteral("batchTableRow"));
    setAccessibleName(m_row.title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildContent());
    buildDetails();
    if (m_details) {
        column->addWidget(m_details);
    }
    applyMetrics();
    m_fade = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(m_fade);
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
    refresh();
}

QWidget* BatchTableRow::buildContent()
{
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setSpacing(0);
    m_contentLine = line;

    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    auto* titleLine = new QHBoxLayout;
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->setSpacing(6);
    auto* title = new StyledTextLabel(m_row.title, TextStyles::labelLarge, LabelStyles::primary);
    title->setObjectName(QStringLiteral("batchRowTitle"));
    title->setWordWrap(false);
    titleLine->addWidget(title, 0, Qt::AlignVCenter);
    if (m_row.tag && !m_row.tag->isEmpty()) {
        auto* tag = new ElegantToneChip(*m_row.tag, ElegantTone::neutral);
        tag->setObjectName(QStringLiteral("batchRowTag"));
        titleLine->addWidget(tag, 0, Qt::AlignVCenter);
    }
    titleLine->addStretch(1);
    left->addLayout(titleLine);
    if (m_row.subtitle && !m_row.subtitle->isEmpty()) {
        left->addSpacing(2);
        auto* subtitle = new ClampedTextLabel(*m_row.subtitle, TextStyles::labelMedium,
                                              &AppTheme::txtTertiary, 2);
        subtitle->setObjectName(QStringLiteral("batchRowSubtitle"));
        left->addWidget(subtitle);
    }
    if (QWidget* marks = buildPlatformMarks()) {
        left->addSpacing(4);
        left->addWidget(marks);
    }
    line->addLayout(left, 1);
    line->addSpacing(8);

    if (hasDetails()) {
        m_chevron = new PaintedPressable([this](QPainter& painter, const PaintedPressable* self) {
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF box(self->rect());
            self->paintWash(painter, box, 6);
            const double side = ZoomScope::px(self, kChevron);
            const QRectF icon(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
            AppIcons::paint(painter, icon, m_unfolded ? AppIcons::chevronUp : AppIcons::chevronDown,
                            AppTheme::txtTertiary(self));
            self->paintFocusRing(painter, box, 6);
        });
        m_chevron->setObjectName(QStringLiteral("batchRowChevron"));
        m_chevron->setSizeHintSource([](const PaintedPressable* self) {
            const int side = ZoomScope::pxi(self, kChevronBox);
            return QSize(side, side);
        });
        m_chevron->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(m_chevron, &PaintedPressable::tapped, this, [this] { setUnfolded(!m_unfolded); });
        line->addWidget(m_chevron, 0, Qt::AlignVCenter);
        line->addSpacing(4);
    }

    m_keepButton = new PaintedPressable([](QPainter& painter, const PaintedPressable* self) {
        painter.setRenderHint(QPainter::Antialiasing);
        self->paintFocusRing(painter, QRectF(self->rect()), 6);
    });
    m_keepButton->setObjectName(QStringLiteral("batchRowKeep"));
    auto* chipBox = new QHBoxLayout(m_keepButton);
    chipBox->setContentsMargins(3, 3, 3, 3);
    m_keepChip = new ElegantToneChip(QString(), ElegantTone::success);
    m_keepChip->setAttribute(Qt::WA_TransparentForMouseEvents);
    chipBox->addWidget(m_keepChip);
    m_keepButton->setSizeHintSource(
        [this](const PaintedPressable*) { return m_keepButton->layout()->sizeHint(); });
    m_keepButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_keepButton->setCursor(Qt::PointingHandCursor);
    connect(m_keepButton, &PaintedPressable::tapped, this, [this] {
        if (m_onToggleKeep) {
            m_onToggleKeep();
        }
    });
    line->addWidget(m_keepButton, 0, Qt::AlignVCenter);
    return content;
}

QWidget* BatchTableRow::buildPlatformMarks()
{
    for (const QString& platform : m_row.platforms) {
        if (const auto asset = providerIconAsset(platform)) {
            m_platformAssets.append(*asset);
        }
    }
    if (m_platformAssets.isEmpty()) {
        return nullptr;
    }
    auto* marks = new QWidget;
    marks->setObjectName(QStringLiteral("batchRowPlatforms"));
    auto* box = new QHBoxLayout(marks);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(6);
    for (const QString& asset : m_platformAssets) {
        box->addWidget(new AssetIconView(asset, kPlatformIcon, &AppTheme::txtSecondary));
    }
    box->addStretch(1);
    return marks;
}

void BatchTableRow::buildDetails()
{
    if (!hasDetails()) {
        return;
    }
    m_details = new QWidget;
    m_details->setObjectName(QStringLiteral("batchRowDetails"));
    m_detailLines = new QVBoxLayout(m_details);
    for (const QString& text : m_row.detailLines) {
        auto* label = new ChatTextLabel(text, &AppTheme::txtTertiary);
        label->setObjectName(QStringLiteral("batchRowDetailLine"));
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_detailLines->addWidget(label);
    }
}

void BatchTableRow::applyMetrics()
{
    const auto px = [this](double logical) { return ZoomScope::pxi(this, logical); };
    m_contentLine->setContentsMargins(px(12), px(16), px(12), px(16));
    if (m_detailLines) {
        m_detailLines->setContentsMargins(px(12), px(8), px(12), px(12));
        m_detailLines->setSpacing(px(4));
        const QFont face = AppFonts::monospace(ZoomScope::px(this, 14));
        for (auto* label : m_details->findChildren<ChatTextLabel*>()) {
            label->setFont(face);
        }
    }
}

void BatchTableRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}

void BatchTableRow::setKept(bool kept)
{
    if (m_kept == kept) {
        return;
    }
    m_kept = kept;
    refresh();
}

QString BatchTableRow::keepText() const
{
    return m_kept ? QStringLiteral("Keep") : QStringLiteral("Drop");
}

double BatchTableRow::rowOpacity() const
{
    return m_kept ? 1.0 : kDroppedOpacity;
}

void BatchTableRow::setUnfolded(bool unfolded)
{
    if (!hasDetails() || m_unfolded == unfolded) {
        return;
    }
    m_unfolded = unfolded;
    refresh();
    if (m_onUnfoldedChanged) {
        m_onUnfoldedChanged(m_unfolded);
    }
}

void BatchTableRow::setOnUnfoldedChanged(std::function<void(bool)> callback)
{
    m_onUnfoldedChanged = std::move(callback);
}

void BatchTableRow::refresh()
{
    m_keepChip->setLabel(keepText());
    m_keepChip->setTone(m_kept ? ElegantTone::success : ElegantTone::neutral);
    m_keepButton->setAccessibleName(keepText() + QStringLiteral(": ") + m_row.title);
    m_keepButton->setAccessibleDescription(m_kept ? QStringLiteral("Kept; press to drop")
                                                  : QStringLiteral("Dropped; press to keep"));
    m_keepButton->updateGeometry();
    m_keepButton->update();
    if (m_chevron) {
        m_chevron->setAccessibleName(m_unfolded ? QStringLiteral("Hide details")
                                                : QStringLiteral("Show details"));
        m_chevron->update();
    }
    if (m_details) {
        m_details->setVisible(m_unfolded);
    }
    m_fade->setOpacity(rowOpacity());
    m_fade->setEnabled(!m_kept);
    update();
}

void BatchTableRow::setRoundedEdges(bool top, bool bottom, double radius)
{
    m_roundTop = top;
    m_roundBottom = bottom;
    m_radius = radius;
    update();
}

void BatchTableRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_roundTop || m_roundBottom) {
        // The block's rounded corners: round the clip where the row meets them.
        painter.setRenderHint(QPainter::Antialiasing);
        const double r = ZoomScope::px(this, m_radius);
        const QRectF box(rect());
        QPainterPath clip;
        clip.addRoundedRect(box, r, r);
        if (!m_roundTop) {
            clip.addRect(box.adjusted(0, 0, 0, -box.height() / 2));
        }
        if (!m_roundBottom) {
            clip.addRect(box.adjusted(0, box.height() / 2, 0, 0));
        }
        clip.setFillRule(Qt::WindingFill);
        painter.setClipPath(clip.simplified());
    }
    if (m_striped) {
        painter.fillRect(rect(),
                         AppTheme::withOpacity(AppTheme::tokens(this).accent, kStripeOpacity));
    }
    if (m_details && m_details->isVisible()) {
        painter.fillRect(
            m_details->geometry(),
            AppTheme::withOpacity(AppTheme::tokens(this).accent,
                                  m_striped ? kDetailStripedOpacity : kDetailPlainOpacity));
    }
}
