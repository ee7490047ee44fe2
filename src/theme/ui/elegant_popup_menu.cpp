#include "theme/ui/elegant_popup_menu.h"

#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/text_style.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/motion_curves.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/popup_entry_effect.h"
#include "theme/ui/popup_menu_row.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kEstimatedRowHeight = 48;
constexpr double kEstimatePadding = 16;
constexpr double kEdgeMargin = 8;
constexpr double kAnchorGap = 4;
constexpr double kRadius = 10;
constexpr double kRowOuter = PopupMenuRow::kWashInset;
constexpr double kRowInner = 12;
constexpr double kIconBox = 16;
constexpr double kIconSize = 14;
constexpr double kIconGap = 10;
constexpr double kShortcutGap = 12;
constexpr double kElegantPopupMenuCheckGap = 8;
constexpr double kElegantPopupMenuCheckSize = 14;

QColor menuAccent(const QWidget* context)
{
    return AppTheme::tokens(context).menuAccent;
}

// A thin line across the middle of its height.
class MenuRule final : public QWidget {
public:
    MenuRule(double logicalHeight, QWidget* parent)
        : QWidget(parent)
        , m_height(logicalHeight)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    [[nodiscard]] QSize sizeHint() const override { return {0, ZoomScope::pxi(this, m_height)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double y = height() / 2.0;
        p.setPen(
            QPen(AppTheme::withOpacity(AppTheme::bdrNeutral(this), 0.2), ZoomScope::px(this, 0.5)));
        p.drawLine(QPointF(0, y), QPointF(width(), y));
    }

private:
    double m_height;
};

// One row: icon box, label, optional shortcut and check mark. The menu owns the highlight
// (pointer hover and keyboard share it) and the selected flag. A menu without any icon keeps no
// icon box, so its labels start at the padding and keep their room.
class MenuRow final : public PopupMenuRow {
public:
    MenuRow(const ElegantPopupItem& item, bool iconBox, QWidget* parent)
        : PopupMenuRow(item.enabled, parent)
        , m_item(item)
        , m_iconBox(iconBox)
    {
        setAccessibleName(item.label);
        if (!item.shortcut.isEmpty()) {
            setAccessibleDescription(item.shortcut);
        }
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    [[nodiscard]] const ElegantPopupItem& item() const { return m_item; }

    void setSelected(bool selected)
    {
        if (m_selected != selected) {
            m_selected = selected;
            update();
        }
    }
    [[nodiscard]] bool isSelected() const { return m_selected; }

    [[nodiscard]] QSize sizeHint() const override
    {
        return {0, ZoomScope::pxi(this, m_item.height > 0 ? m_item.height
                                                          : ElegantPopupMenu::kRowHeight)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto s = [this](double v) { return ZoomScope::px(this, v); };

        paintHighlight(p);

        const QColor accent = m_item.tone ? m_item.tone(this) : menuAccent(this);
        QColor text = AppTheme::txtPrimary(this);
        QColor icon = AppTheme::txtSecondary(this);
        if (!m_item.enabled) {
            text = icon = AppTheme::txtTertiary(this);
        } else if (m_selected) {
            text = icon = accent;
        } else if (m_item.destructive) {
            text = icon = AppTheme::warningClr(this);
        }

        double left = s(kRowOuter + kRowInner);
        double right = width() - s(kRowOuter + kRowInner);
        const double midY = height() / 2.0;

        const QRectF iconBox(left, midY - s(kIconBox) / 2, s(kIconBox), s(kIconBox));
        if (m_item.tone) {
            const double dot = s(8);
            p.setPen(Qt::NoPen);
            p.setBrush(m_item.tone(this));
            p.drawEllipse(
                QRectF(iconBox.center().x() - dot / 2, iconBox.center().y() - dot / 2, dot, dot));
        } else if (!m_item.iconAsset.isEmpty()) {
            AssetIconView::paintTintedFile(p, iconBox, m_item.iconAsset, icon);
        } else if (m_item.icon) {
            const double side = s(kIconSize);
            AppIcons::paint(p,
                            QRectF(iconBox.center().x() - side / 2, iconBox.center().y() - side / 2,
                                   side, side),
                            *m_item.icon, icon);
        }
        if (m_iconBox) {
            left += s(kIconBox + kIconGap);
        }

        if (m_selected) {
            const double side = s(kElegantPopupMenuCheckSize);
            AppIcons::paint(p, QRectF(right - side, midY - side / 2, side, side), AppIcons::check,
                            accent);
            right -= side + s(kElegantPopupMenuCheckGap);
        }
        if (!m_item.shortcut.isEmpty()) {
            const QFont font = ZoomScope::font(this, TextStyles::bodySmall);
            const double w = QFontMetricsF(font).horizontalAdvance(m_item.shortcut);
            p.setFont(font);
            p.setPen(AppTheme::txtTertiary(this));
            p.drawText(QRectF(right - w, 0, w, height()), Qt::AlignVCenter | Qt::AlignRight,
                       m_item.shortcut);
            right -= w + s(kShortcutGap);
        }
        const QFont font = ZoomScope::font(
            this, TextStyles::bodySmall.withWeight(500).withWeight(m_selected ? 600 : 500));
        p.setFont(font);
        p.setPen(text);
        const double labelWidth = std::max(0.0, right - left);
        p.drawText(QRectF(left, 0, labelWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(font).elidedText(m_item.label, Qt::ElideRight, labelWidth));
    }

private:
    ElegantPopupItem m_item;
    bool m_selected = false;
    bool m_iconBox = true;
};
} // namespace

ElegantPopupMenu::ElegantPopupMenu(QList<ElegantPopupItem> items,
                                   std::function<void(const QVariant&)> onSelected, double width,
                                   Qt::Corner scaleOrigin, QWidget* header, bool multiSelect,
                                   QWidget* parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_onSelected(std::move(onSelected))
    , m_width(width)
    , m_scaleOrigin(scaleOrigin)
    , m_header(header)
    , m_multiSelect(multiSelect)
{
    setObjectName(QStringLiteral("ElegantPopupMenu"));
    setAccessibleName(tr("Menu"));
    setFocusPolicy(Qt::StrongFocus);
    for (const ElegantPopupItem& item : std::as_const(m_items)) {
        if (item.selected) {
            m_selected.append(item.value);
        }
    }
    build();
}

ElegantPopupMenu::~ElegantPopupMenu() = default;

void ElegantPopupMenu::build()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    if (m_header) {
        m_header->setParent(this);
        m_layout->addWidget(m_header);
        if (!m_items.isEmpty()) {
            m_headerDivider = new MenuRule(1, this);
            m_layout->addWidget(m_headerDivider);
        }
    }
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    ThemedScrollBar::install(m_scroll);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_column = new QWidget;
    m_column->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool anyIcon = std::any_of(m_items.cbegin(), m_items.cend(), [](const auto& item) {
        return item.icon.has_value() || !item.iconAsset.isEmpty() || bool(item.tone);
    });
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const ElegantPopupItem& item = m_items.at(i);
        if (item.dividerBefore) {
            auto* rule = new MenuRule(kDividerHeight, m_column);
            m_separators.append(rule);
            column->addWidget(rule);
        }
        auto* row = new MenuRow(item, anyIcon, m_column);
        row->setSelected(m_multiSelect ? m_selected.contains(item.value) : item.selected);
        const int index = int(i);
        row->onTap = [this, index] { choose(index); };
        row->onHover = [this, index](bool on) {
            if (on) {
                setCurrent(index);
            } else if (m_current == index) {
                setCurrent(-1);
            }
        };
        m_rows.append(row);
        column->addWidget(row);
    }
    column->addStretch(1);
    m_scroll->setWidget(m_column);
    m_scroll->widget()->setAutoFillBackground(false);
    m_layout->addWidget(m_scroll, 1);
    // A popup of a header alone: the empty list would take a share of the box from the header.
    m_scroll->setVisible(!m_items.isEmpty());
    applyMetrics();
}

void ElegantPopupMenu::applyMetrics()
{
    const QMargins shadow = shadowMargins();
    const int pad = ZoomScope::pxi(this, kVerticalPadding);
    m_layout->setContentsMargins(shadow.left(), shadow.top() + pad, shadow.right(),
                                 shadow.bottom() + pad);
    for (QWidget* row : std::as_const(m_rows)) {
        row->setFixedHeight(row->sizeHint().height());
    }
    for (QWidget* rule : std::as_const(m_separators)) {
        rule->setFixedHeight(rule->sizeHint().height());
    }
    if (m_headerDivider) {
        m_headerDivider->setFixedHeight(m_headerDivider->sizeHint().height());
    }
    updateGeometry();
}

QMargins ElegantPopupMenu::shadowMargins() const
{
    // Blur 12 below an offset of 4.
    const int side = ZoomScope::pxi(this, 12);
    return {side, ZoomScope::pxi(this, 8), side, ZoomScope::pxi(this, 16)};
}

int ElegantPopupMenu::boxWidth() const
{
    return ZoomScope::pxi(this, m_width);
}

int ElegantPopupMenu::naturalBoxHeight() const
{
    int h = 2 * ZoomScope::pxi(this, kVerticalPadding);
    if (m_header) {
        h += m_header->sizeHint().height();
        if (m_headerDivider) {
            h += m_headerDivider->sizeHint().height();
        }
    }
    for (QWidget* row : m_rows) {
        h += row->sizeHint().height();
    }
    for (QWidget* rule : m_separators) {
        h += rule->sizeHint().height();
    }
    return h;
}

QRect ElegantPopupMenu::geometryForBox(QPoint boxTopLeft, int maxBoxHeight) const
{
    const QMargins m = shadowMargins();
    const int h = std::max(0, std::min(naturalBoxHeight(), maxBoxHeight));
    return {boxTopLeft.x() - m.left(), boxTopLeft.y() - m.top(), boxWidth() + m.left() + m.right(),
            h + m.top() + m.bottom()};
}

QSize ElegantPopupMenu::sizeHint() const
{
    const QMargins m = shadowMargins();
    int h = naturalBoxHeight();
    if (const QWidget* top = window(); top && top != this) {
        h = std::min(h, int(top->height() * kMaxHeightFraction));
    }
    return {boxWidth() + m.left() + m.right(), h + m.top() + m.bottom()};
}

int ElegantPopupMenu::rowCount() const
{
    return int(m_rows.size());
}

QWidget* ElegantPopupMenu::rowWidget(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index) : nullptr;
}

bool ElegantPopupMenu::isRowSelected(int index) const
{
    const auto* row = static_cast<const MenuRow*>(rowWidget(index));
    return row && row->isSelected();
}

void ElegantPopupMenu::setCurrent(int index)
{
    if (index == m_current) {
        return;
    }
    if (auto* old = static_cast<MenuRow*>(rowWidget(m_current))) {
        old->setHighlighted(false);
    }
    m_current = index;
    if (auto* row = static_cast<MenuRow*>(rowWidget(index))) {
        row->setHighlighted(true);
        m_scroll->ensureWidgetVisible(row, 0, 0);
    }
}

void ElegantPopupMenu::choose(int index)
{
    if (index < 0 || index >= m_items.size() || !m_items.at(index).enabled) {
        return;
    }
    // Copied first: the callback may close the popup and delete this menu later.
    const QVariant value = m_items.at(index).value;
    if (m_multiSelect) {
        if (!m_selected.removeOne(value)) {
            m_selected.append(value);
        }
        for (int i = 0; i < rowCount(); ++i) {
            static_cast<MenuRow*>(m_rows.at(i))
                ->setSelected(m_selected.contains(m_items.at(i).value));
        }
    }
    if (m_onSelected) {
        const auto callback = m_onSelected;
        callback(value);
    }
}

void ElegantPopupMenu::keyPressEvent(QKeyEvent* event)
{
    if (const std::optional<int> target =
            PopupMenuRow::moveTarget(event->key(), m_current, rowCount(),
                                     [this](int index) { return m_items.at(index).enabled; })) {
        setCurrent(*target);
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        choose(m_current);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ElegantPopupMenu::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_animated) {
        m_animated = true;
        PopupEntryEffect::play(this, m_scaleOrigin);
    }
}

void ElegantPopupMenu::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
}

void ElegantPopupMenu::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QList<BoxShadow> shadows = AppTheme::visibleShadows(
        {BoxShadow{AppTheme::tokens(this).menuShadow, QPointF(0, ZoomScope::px(this, 4)),
                   ZoomScope::px(this, 12), 0}});
    const BoxDecoration box{
        AppTheme::bgCard(this), AppTheme::withOpacity(AppTheme::bdrNeutral(this), 0.15),
        ZoomScope::px(this, 0.5), CornerRadii::all(ZoomScope::px(this, kRadius)), shadows};
    box.paint(p, QRectF(rect()).marginsRemoved(QMarginsF(shadowMargins())));
}

QPointF elegantPopupPosition(const QRectF& anchor, const QSizeF& area, double menuWidth,
                             int itemCount, double menuHeight, PopupAlign align, double scale)
{
    const double margin = kEdgeMargin * scale;
    const auto leftFor = [&](PopupAlign a) {
        return a == PopupAlign::start ? anchor.left() : anchor.right() - menuWidth;
    };
    const auto fits = [&](double left) {
        return left >= margin && left + menuWidth <= area.width() - margin;
    };
    double left = leftFor(align);
    if (!fits(left)) {
        const double other =
            leftFor(align == PopupAlign::start ? PopupAlign::end : PopupAlign::start);
        if (fits(other)) {
            left = other;
        } else {
            const double high = area.width() - margin - menuWidth;
            left = high < margin ? margin : std::clamp(left, margin, high);
        }
    }

    const double estimate = std::clamp((itemCount * kEstimatedRowHeight + kEstimatePadding) * scale,
                                       0.0, area.height() * ElegantPopupMenu::kMaxHeightFraction);
    const double spaceBelow = area.height() - anchor.bottom();
    const double spaceAbove = anchor.top();
    const double gap = kAnchorGap * scale;
    double top = 0;
    if (spaceBelow >= estimate + margin || spaceBelow >= spaceAbove) {
        top = anchor.bottom() + gap;
    } else {
        // The real height, not the estimate: the card sits right over the anchor.
        top = anchor.top() - menuHeight - gap;
    }
    return {left, std::max(top, margin)};
}

ElegantPopupHandle showElegantPopup(QWidget* anchor, QList<ElegantPopupItem> items,
                                    const QObject* context,
                                    std::function<void(const QVariant&)> onSelected,
                                    ElegantPopupOptions options)
{
    const QPointer<const QObject> alive(context);
    return showElegantPopup(
        anchor, std::move(items),
        [alive, handler = std::move(onSelected)](const QVariant& value) {
            if (alive && handler) {
                // A copy: the choice may close the menu, and this handler with it.
                const std::function<void(const QVariant&)> run = handler;
                run(value);
            }
        },
        std::move(options));
}

ElegantPopupItem destructivePopupItem(const QVariant& value, const QString& label,
                                      const AppIcon& icon)
{
    ElegantPopupItem item;
    item.value = value;
    item.label = label;
    item.icon = icon;
    item.destructive = true;
    return item;
}

ElegantPopupHandle showElegantPopup(QWidget* anchor, QList<ElegantPopupItem> items,
                                    std::function<void(const QVariant&)> onSelected,
                                    ElegantPopupOptions options)
{
    OverlayHost* host = anchor ? OverlayHost::of(anchor) : nullptr;
    if (!anchor || !anchor->isVisible() || !host) {
        if (anchor && !host) {
            debugPrint(lcUi(),
                       QStringLiteral("[Popup] anchor outside every overlay host; no menu shown"));
        }
        delete options.header;
        return {};
    }

    const QRectF anchorRect(QPointF(anchor->mapTo(host, QPoint(0, 0))), QSizeF(anchor->size()));
    const QSizeF area(host->size());
    const double scale = ZoomScope::of(host);

    struct Session {
        QPointer<OverlayHost> host;
        QPointer<OverlayHost::Entry> entry;
    };
    auto session = std::make_shared<Session>();
    session->host = host;
    const ElegantPopupHandle handle([session] {
        if (session->host && session->entry) {
            session->host->remove(session->entry);
        }
    });

    const bool closesOnChoice = !options.multiSelect && options.dismissOnSelect;
    auto* menu = new ElegantPopupMenu(
        std::move(items),
        [handle, closesOnChoice, onSelected = std::move(onSelected)](const QVariant& value) {
            if (closesOnChoice) {
                handle.dismiss();
            }
            if (onSelected) {
                onSelected(value);
            }
        },
        options.menuWidth,
        options.align == PopupAlign::end ? Qt::TopRightCorner : Qt::TopLeftCorner, options.header,
        options.multiSelect);
    // The metrics read the zoom around the host, where the menu will live.
    menu->setParent(host);
    menu->hide();
    const int maxHeight = int(area.height() * ElegantPopupMenu::kMaxHeightFraction);
    const QPointF boxTopLeft =
        elegantPopupPosition(anchorRect, area, menu->boxWidth(), menu->rowCount(),
                             std::min(menu->naturalBoxHeight(), maxHeight), options.align, scale);
    const QPoint at = boxTopLeft.toPoint();

    OverlayHost::Options entryOptions;
    entryOptions.modal = true;
    entryOptions.dismissOnBarrier = true;
    entryOptions.dismissOnEscape = true;
    entryOptions.onDismiss = [handle] { handle.markDismissed(); };
    const QPointer<ElegantPopupMenu> guard(menu);
    entryOptions.placement = [guard, at](const QSize& hostSize) {
        if (!guard) {
            return QRect();
        }
        return guard->geometryForBox(at,
                                     int(hostSize.height() * ElegantPopupMenu::kMaxHeightFraction));
    };
    session->entry = host->push(OverlayHost::Layer::popup, menu, entryOptions);
    // A menu whose anchor goes away has nothing to stay anchored to. Queued: the host gives the
    // focus back on removal, and the anchor may be that widget, half destroyed right now.
    QObject::connect(
        anchor, &QObject::destroyed, session->entry, [handle] { handle.dismiss(); },
        Qt::QueuedConnection);
    // Removal by any path (the host going away included) leaves the handle dismissed.
    QObject::connect(session->entry, &QObject::destroyed, [handle] { handle.markDismissed(); });
    return handle;
}
