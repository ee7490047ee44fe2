#include "theme/ui/shell/page_intro_card.h"

#include "state/page_intro_dismissals.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/elegant/elegant_pressable.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/window_resize_watch.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr double kIntroIconSize = 16;
constexpr double kIntroIconGap = 12;
constexpr double kRuleWidth = 1;
constexpr double kRuleHeight = 32;
constexpr double kRuleGap = 20;
constexpr double kCompactGap = 8;
constexpr double kEyebrowGap = 4;
constexpr double kExampleGap = 2;
constexpr double kBottomGap = 20;
constexpr QMarginsF kInlinePadding{20, 12, 8, 12};
constexpr QMarginsF kSheetPadding{20, 8, 20, 0};

std::optional<QString> trimmedText(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return trimmed;
}

// The close icon in a 6-padded box (radius 6), washed with txtSecondary at 0.08 while hovered.
class DismissButton final : public ElegantPressable {
public:
    static constexpr double kPadding = 6;
    static constexpr double kRadius = 6;

    explicit DismissButton(QWidget* parent = nullptr)
        : ElegantPressable(parent)
    {
        setObjectName(QStringLiteral("dismiss"));
        setToolTip(QStringLiteral("Hide this for now"));
        setAccessibleName(QStringLiteral("Hide this for now"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        const int side = ZoomScope::pxi(this, kIntroIconSize + 2 * kPadding);
        return {side, side};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double r = ZoomScope::px(this, kRadius);
        const QRectF box(rect());
        if (isHovered() || isPressed()) {
            QPainterPath path;
            path.addRoundedRect(box, r, r);
            p.fillPath(path, AppTheme::withOpacity(AppTheme::txtSecondary(this),
                                                   isPressed() ? 0.14 : 0.08));
        }
        if (showsFocusRing()) {
            const double w = ZoomScope::px(this, 2);
            p.setPen(QPen(AppTheme::withOpacity(AppTheme::accent, 0.7), w));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box.adjusted(w / 2, w / 2, -w / 2, -w / 2), r, r);
        }
        const double pad = ZoomScope::px(this, kPadding);
        AppIcons::paint(p, box.adjusted(pad, pad, -pad, -pad), AppIcons::close,
                        AppTheme::txtSecondary(this));
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
            updateGeometry();
        }
        ElegantPressable::changeEvent(event);
    }
};

// The vertical rule between the title and the description.
class VerticalRule final : public QWidget {
public:
    VerticalRule() { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }
    [[nodiscard]] QSize sizeHint() const override
    {
        return {ZoomScope::pxi(this, kRuleWidth), ZoomScope::pxi(this, kRuleHeight)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(),
                                AppTheme::withOpacity(AppTheme::sidebarBorderColor(this), 0.6));
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
            updateGeometry();
        }
        QWidget::changeEvent(event);
    }
};

QVBoxLayout* bareColumn(QWidget* owner)
{
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QHBoxLayout* bareRow(QWidget* owner)
{
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}
} // namespace

PageIntroCard::PageIntroCard(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("PageIntroCard"));
    setAccessibleName(m_params.title);
    m_layout = bareColumn(this);
    if (!m_params.inSheet) {
        m_dismissed = PageIntroDismissals::isDismissed(m_params.pageId);
    }
    rebuild();
    new WindowResizeWatch(this, [this] { followWindowWidth(); });
}

bool PageIntroCard::isShowingContent() const
{
    return m_params.inSheet || !m_dismissed;
}

bool PageIntroCard::wantsWide() const
{
    return !m_params.inSheet && WidgetResponsive::isExpanded(this);
}

QSize PageIntroCard::sizeHint() const
{
    return isShowingContent() ? QWidget::sizeHint() : QSize(0, 0);
}

QSize PageIntroCard::minimumSizeHint() const
{
    return isShowingContent() ? QWidget::minimumSizeHint() : QSize(0, 0);
}

void PageIntroCard::rebuild()
{
    delete m_content;
    m_content = nullptr;
    m_dismiss = nullptr;
    m_wide = false;
    if (!isShowingContent()) {
        m_layout->setContentsMargins(0, 0, 0, 0);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        updateGeometry();
        update();
        return;
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (m_params.inSheet) {
        m_content = buildCompact(false);
    } else {
        m_wide = wantsWide();
        m_content = m_wide ? buildWide() : buildCompact(true);
    }
    m_layout->addWidget(m_content);
    applyMetrics();
    updateGeometry();
    update();
}

void PageIntroCard::applyMetrics()
{
    if (!isShowingContent()) {
        return;
    }
    const QMarginsF padding = m_params.inSheet ? kSheetPadding : kInlinePadding;
    // The band's bottom border sits inside the bottom padding; 20 of space follow the band.
    const int below = m_params.inSheet ? 0 : ZoomScope::pxi(this, kBottomGap);
    m_layout->setContentsMargins(
        ZoomScope::pxi(this, padding.left()), ZoomScope::pxi(this, padding.top()),
        ZoomScope::pxi(this, padding.right()), ZoomScope::pxi(this, padding.bottom()) + below);
}

QWidget* PageIntroCard::buildIcon() const
{
    auto* icon = new LineIconView(AppIcons::stars, kIntroIconSize,
                                  [](const QWidget*) { return AppTheme::color(AppTheme::accent); });
    icon->setAccessibleName({});
    return icon;
}

QWidget* PageIntroCard::buildTitleStack() const
{
    auto* stack = new QWidget;
    QVBoxLayout* column = bareColumn(stack);
    if (const std::optional<QString> eyebrow = trimmedText(m_params.eyebrow)) {
        auto* lead = new ClampedTextLabel(
            *eyebrow, TextStyles::chipTag.withWeight(400).withHeight(1.1), &AppTheme::txtTertiary);
        lead->setObjectName(QStringLiteral("eyebrow"));
        column->addWidget(lead);
        column->addWidget(new ScaledGap(kEyebrowGap));
        auto* title = new ClampedTextLabel(
            m_params.title.toUpper(), TextStyles::sheetHeading.withSpacing(0.6).withHeight(1.1),
            &AppTheme::txtPrimary, 1);
        title->setObjectName(QStringLiteral("title"));
        column->addWidget(title);
    } else {
        auto* title = new ClampedTextLabel(m_params.title, TextStyles::labelStrong.withHeight(1.25),
                                           &AppTheme::txtPrimary, 2);
        title->setObjectName(QStringLiteral("title"));
        column->addWidget(title);
    }
    return stack;
}

QWidget* PageIntroCard::buildDescription() const
{
    auto* block = new QWidget;
    QVBoxLayout* column = bareColumn(block);
    auto* description =
        new ClampedTextLabel(m_params.description, AppTheme::bodySmall, &AppTheme::txtSecondary);
    description->setObjectName(QStringLiteral("description"));
    column->addWidget(description);
    if (const std::optional<QString> example = trimmedText(m_params.example)) {
        column->addWidget(new ScaledGap(kExampleGap));
        auto* line =
            new ClampedTextLabel(QStringLiteral("e.g., ") + *example,
                                 TextStyles::bodySmall.withHeight(1.35), &AppTheme::txtTertiary);
        line->setItalic(true);
        line->setObjectName(QStringLiteral("example"));
        column->addWidget(line);
    }
    return block;
}

QWidget* PageIntroCard::buildDismissButton()
{
    auto* button = new DismissButton;
    connect(button, &ElegantPressable::tapped, this, &PageIntroCard::dismiss);
    m_dismiss = button;
    return button;
}

QWidget* PageIntroCard::buildWide()
{
    auto* content = new QWidget;
    QHBoxLayout* row = bareRow(content);
    row->addWidget(buildIcon(), 0, Qt::AlignVCenter);
    row->addWidget(new ScaledGap(0, kIntroIconGap));
    QWidget* title = buildTitleStack();
    title->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addWidget(new ScaledGap(0, kRuleGap));
    row->addWidget(new VerticalRule, 0, Qt::AlignVCenter);
    row->addWidget(new ScaledGap(0, kRuleGap));
    row->addWidget(buildDescription(), 1, Qt::AlignVCenter);
    row->addWidget(buildDismissButton(), 0, Qt::AlignVCenter);
    return content;
}

QWidget* PageIntroCard::buildCompact(bool withDismiss)
{
    auto* content = new QWidget;
    QVBoxLayout* column = bareColumn(content);
    auto* head = new QWidget;
    QHBoxLayout* row = bareRow(head);
    row->addWidget(buildIcon(), 0, Qt::AlignVCenter);
    row->addWidget(new ScaledGap(0, kIntroIconGap));
    row->addWidget(buildTitleStack(), 1, Qt::AlignVCenter);
    if (withDismiss) {
        row->addWidget(buildDismissButton(), 0, Qt::AlignVCenter);
    }
    column->addWidget(head);
    column->addWidget(new ScaledGap(kCompactGap));
    column->addWidget(buildDescription());
    return content;
}

void PageIntroCard::dismiss()
{
    // Hidden at once; the stored choice follows. A failed write leaves the card hidden for
    // this card's life only.
    m_dismissed = true;
    const QString pageId = m_params.pageId;
    // Deleting the button from inside its own tap: defer it.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
        m_dismiss = nullptr;
    }
    rebuild();
    PageIntroDismissals::dismiss(pageId);
}

void PageIntroCard::paintEvent(QPaintEvent*)
{
    if (m_params.inSheet || !isShowingContent()) {
        return;
    }
    QPainter p(this);
    const int below = ZoomScope::pxi(this, kBottomGap);
    const QRect band(0, 0, width(), std::max(0, height() - below));
    p.fillRect(band, AppTheme::sidebarBackground(this));
    const double line = ZoomScope::px(this, 1);
    p.fillRect(QRectF(0, band.bottom() + 1 - line, width(), line),
               AppTheme::sidebarBorderColor(this));
}

void PageIntroCard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}

void PageIntroCard::followWindowWidth()
{
    if (isShowingContent() && !m_params.inSheet && wantsWide() != m_wide) {
        rebuild();
    }
}
