#include "theme/ui/custom_popup_overlay.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_style.h"
#include "theme/text_styles.h"
#include "theme/ui/popup_entry_effect.h"
#include "theme/ui/popup_menu_row.h"
#include "theme/zoom_scope.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {
constexpr const ListRowStyle& kPopupEntryStyle = ListRowStyles::popupMenu;
constexpr double kCustomPopupOverlayRadius = 10;

class PopupEntry final : public PopupMenuRow {
public:
    PopupEntry(const CustomPopupItem& item, QWidget* parent)
        : PopupMenuRow(true, parent)
        , m_item(item)
    {
        setAccessibleName(item.label);
    }

    [[nodiscard]] int naturalWidth() const
    {
        const ListRowStyle& st = kPopupEntryStyle;
        const QFontMetricsF metrics(ZoomScope::font(this, TextStyles::compactText));
        return int(std::ceil(
            ZoomScope::px(this, st.padding.left() + st.padding.right() + st.iconSize + st.iconGap) +
            metrics.horizontalAdvance(m_item.label)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto s = [this](double v) { return ZoomScope::px(this, v); };
        const ListRowStyle& st = kPopupEntryStyle;
        const KeldTokens& tokens = AppTheme::tokens(this);
        paintHighlight(p);
        double x = s(st.padding.left());
        const double mid = height() / 2.0;
        const double icon = s(st.iconSize);
        if (m_item.icon) {
            AppIcons::paint(p, QRectF(x, mid - icon / 2, icon, icon), *m_item.icon,
                            m_item.iconColor.isValid() ? m_item.iconColor
                                                       : roleColor(tokens, st.icon));
        }
        x += s(st.iconSize + st.iconGap);
        const QFont font = ZoomScope::font(this, TextStyles::compactText);
        const double w = std::max(0.0, width() - s(st.padding.right()) - x);
        p.setFont(font);
        p.setPen(m_item.textColor.isValid() ? m_item.textColor : roleColor(tokens, st.title));
        p.drawText(QRectF(x, 0, w, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(font).elidedText(m_item.label, Qt::ElideRight, w));
    }

private:
    CustomPopupItem m_item;
};
} // namespace

CustomPopupOverlay::CustomPopupOverlay(QList<CustomPopupItem> items,
                                       std::function<void(const QVariant&)> onChosen,
                                       QWidget* parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("CustomPopupOverlay"));
    setAccessibleName(tr("Context menu"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        auto* entry = new PopupEntry(m_items.at(i), this);
        const int index = int(i);
        entry->onTap = [this, index] {
            if (m_onChosen) {
                const QVariant value = m_items.at(index).value;
                const auto callback = m_onChosen;
                callback(value);
            }
        };
        entry->onHover = [this, index](bool on) {
            if (on) {
                setCurrent(index);
            } else if (m_current == index) {
                setCurrent(-1);
            }
        };
        m_entries.append(entry);
        layout->addWidget(entry);
    }
    applyMetrics();
}

QWidget* CustomPopupOverlay::entryWidget(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index) : nullptr;
}

void CustomPopupOverlay::applyMetrics()
{
    const int pad = ZoomScope::pxi(this, CustomPopupMetrics::kVerticalPadding);
    layout()->setContentsMargins(0, pad, 0, pad);
    for (QWidget* entry : std::as_const(m_entries)) {
        entry->setFixedHeight(ZoomScope::pxi(this, CustomPopupMetrics::kItemHeight));
    }
    updateGeometry();
}

QSize CustomPopupOverlay::sizeHint() const
{
    int w = ZoomScope::pxi(this, CustomPopupMetrics::kWidth);
    for (QWidget* entry : m_entries) {
        w = std::max(w, static_cast<PopupEntry*>(entry)->naturalWidth());
    }
    const int h = 2 * ZoomScope::pxi(this, CustomPopupMetrics::kVerticalPadding) +
                  int(m_entries.size()) * ZoomScope::pxi(this, CustomPopupMetrics::kItemHeight);
    return {w, h};
}

void CustomPopupOverlay::setCurrent(int index)
{
    if (index == m_current) {
        return;
    }
    if (auto* old = static_cast<PopupEntry*>(entryWidget(m_current))) {
        old->setHighlighted(false);
    }
    m_current = index;
    if (auto* entry = static_cast<PopupEntry*>(entryWidget(index))) {
        entry->setHighlighted(true);
    }
}

void CustomPopupOverlay::keyPressEvent(QKeyEvent* event)
{
    if (const std::optional<int> target =
            PopupMenuRow::moveTarget(event->key(), m_current, entryCount(), {})) {
        setCurrent(*target);
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (auto* entry = static_cast<PopupEntry*>(entryWidget(m_current)); entry && entry->onTap) {
            entry->onTap();
        }
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CustomPopupOverlay::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_animated) {
        m_animated = true;
        PopupEntryEffect::play(this, Qt::TopLeftCorner);
    }
}

void CustomPopupOverlay::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
}

void CustomPopupOverlay::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const BoxDecoration box{AppTheme::bgCard(this),
                            AppTheme::withOpacity(AppTheme::bdrNeutral(this), 0.12),
                            ZoomScope::px(this, 0.5),
                            CornerRadii::all(ZoomScope::px(this, kCustomPopupOverlayRadius)),
                            {}};
    box.paint(p, QRectF(rect()));
}
