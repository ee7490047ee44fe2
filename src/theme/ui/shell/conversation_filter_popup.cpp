#include "theme/ui/shell/conversation_filter_popup.h"

#include "state/conversation_source_filter.h"
#include "theme/app_theme.h"
#include "theme/box_decoration.h"
#include "theme/text_styles.h"
#include "theme/ui/shell/conversation_filter_row.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QColor selectionColor(const QWidget* context)
{
    return AppTheme::tokens(context).menuAccent;
}

// A one-pixel rule in the sidebar border colour.
class Divider final : public QWidget {
public:
    Divider()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), AppTheme::sidebarBorderColor(this));
    }
};

} // namespace

ConversationFilterPopup::ConversationFilterPopup(QList<ConversationSource> selected,
                                                 std::function<void(ConversationSource)> onToggle,
                                                 std::function<void()> onClearAll, QWidget* parent)
    : QWidget(parent)
    , m_selected(std::move(selected))
    , m_onToggle(std::move(onToggle))
    , m_onClearAll(std::move(onClearAll))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("ConversationFilterPopup"));
    setAccessibleName(QStringLiteral("Filter conversations"));
    m_layout->setSpacing(0);
    rebuild();
}

void ConversationFilterPopup::setSelected(const QList<ConversationSource>& selected)
{
    const QWidget* focused = focusWidget();
    const int focusedRow = int(m_rows.indexOf(
        const_cast<ConversationFilterRow*>(qobject_cast<const ConversationFilterRow*>(focused))));
    m_selected = selected;
    rebuild();
    if (focusedRow >= 0 && focusedRow < m_rows.size()) {
        m_rows[focusedRow]->setFocus(Qt::TabFocusReason);
    } else {
        focusFirstRow();
    }
    updateGeometry();
}

void ConversationFilterPopup::focusFirstRow()
{
    if (!m_rows.isEmpty()) {
        m_rows.first()->setFocus(Qt::PopupFocusReason);
    }
}

void ConversationFilterPopup::rebuild()
{
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_rows.clear();
    m_clearAll = nullptr;
    const auto px = [this](double v) { return ZoomScope::px(this, v); };
    // Shown at once: the layout's size hint, which places the popup, skips hidden children.
    const auto add = [this](QWidget* widget) {
        m_layout->addWidget(widget);
        widget->show();
    };
    const double margin = px(kShadowMargin);
    m_layout->setContentsMargins(int(margin), int(margin + px(6)), int(margin),
                                 int(margin + px(6)));

    if (!m_selected.isEmpty()) {
        auto* header = new QWidget;
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(ZoomScope::pxi(this, 12), ZoomScope::pxi(this, 4),
                                ZoomScope::pxi(this, 6), ZoomScope::pxi(this, 4));
        row->addWidget(
            new StyledTextLabel(QStringLiteral("Active Filters"),
                                TextStyles::sectionLabel.withSpacing(0.4),
                                [](const QWidget* w) { return AppTheme::txtTertiary(w); }),
            1);
        auto* clear = new TextActionButton(
            QStringLiteral("Clear All"), TextStyles::captionEmphasis.withHeight(1.3),
            [](const QWidget* w) { return selectionColor(w); },
            [this] {
                if (m_onClearAll) {
                    m_onClearAll();
                }
            });
        clear->setObjectName(QStringLiteral("ClearAllFilters"));
        clear->setAccessibleName(QStringLiteral("Clear All"));
        clear->setPadding({8, 4, 8, 4});
        row->addWidget(clear);
        m_clearAll = clear;
        add(header);
        m_layout->addSpacing(ZoomScope::pxi(this, 4));
        add(new Divider);
        m_layout->addSpacing(ZoomScope::pxi(this, 4));
    }
    const QColor selection = selectionColor(this);
    for (const ConversationSourceFilter::Option& option : ConversationSourceFilter::options()) {
        auto* row = new ConversationFilterRow(option.iconAsset, option.label,
                                              m_selected.contains(option.source), selection);
        const ConversationSource source = option.source;
        connect(row, &ConversationFilterRow::tapped, this, [this, source] {
            if (m_onToggle) {
                m_onToggle(source);
            }
        });
        const int index = int(m_rows.size());
        connect(row, &ConversationFilterRow::stepRequested, this,
                [this, index](int delta) { step(index, delta); });
        m_rows.append(row);
        add(row);
    }
}

void ConversationFilterPopup::step(int from, int delta)
{
    const int to = from + delta;
    if (to >= 0 && to < m_rows.size()) {
        m_rows[to]->setFocus(Qt::TabFocusReason);
    }
}

QPoint ConversationFilterPopup::cardPosition(const QRect& button, const QSize& overlay,
                                             double scale)
{
    const double left = std::max(button.x() + button.width() - kWidth * scale, kEdgeMargin * scale);
    const double top = std::min(button.y() + button.height() + kBelowButton * scale,
                                overlay.height() - kScreenBottomReserve * scale);
    return {int(std::lround(left)), int(std::lround(top))};
}

QSize ConversationFilterPopup::sizeHint() const
{
    const QSize content = m_layout->sizeHint();
    return {ZoomScope::pxi(this, kWidth + 2 * kShadowMargin), content.height()};
}

void ConversationFilterPopup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double margin = ZoomScope::px(this, kShadowMargin);
    const BoxDecoration card{AppTheme::bgCard(this),
                             AppTheme::withOpacity(AppTheme::bdrNeutral(this), 0.14),
                             ZoomScope::px(this, 1), CornerRadii::all(ZoomScope::px(this, kRadius)),
                             AppTheme::shadowThemed(this)};
    card.paint(p, QRectF(rect()).adjusted(margin, margin, -margin, -margin));
}

void ConversationFilterPopup::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        update();
    }
}
