#include "widgets/chat/link_cards/link_card_row.h"

#include "theme/app_theme.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The tinted square behind a leading icon.
class TintedSquare final : public QWidget {
public:
    TintedSquare(QWidget* content, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(content, 0, Qt::AlignCenter);
        setFixedSize(36, 36);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::withOpacity(AppTheme::txtSecondary(this), 0.08));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

} // namespace

LinkCardRow::LinkCardRow(QWidget* parent)
    : ElegantCard(nullptr, parent)
{
    setPadding(QMarginsF(12, 10, 12, 10));
    auto* row = new QWidget;
    m_row = new QHBoxLayout(row);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(12);

    m_leading = new QWidget;
    m_leading->setFixedSize(0, 0);
    m_row->addWidget(m_leading, 0, Qt::AlignVCenter);

    m_middle = new QWidget;
    auto* texts = new QVBoxLayout(m_middle);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    m_title = new StyledTextLabel(QString(), AppTheme::bodyMedium.withWeight(600),
                                  [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    m_title->setObjectName(QStringLiteral("linkCardTitle"));
    m_title->setWordWrap(false);
    m_subtitle = new StyledTextLabel(QString(), AppTheme::caption,
                                     [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_subtitle->setObjectName(QStringLiteral("linkCardSubtitle"));
    m_subtitle->setWordWrap(false);
    m_subtitle->hide();
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    m_row->addWidget(m_middle, 1, Qt::AlignVCenter);

    m_trailing = new LineIconView(AppIcons::chevronRight, 16,
                                  [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    m_trailing->setObjectName(QStringLiteral("linkCardTrailing"));
    m_row->addWidget(m_trailing, 0, Qt::AlignVCenter);
    setChild(row);
}

void LinkCardRow::setLeadingIcon(const AppIcon& icon, LineIconView::ColorSource color)
{
    if (!color) {
        color = [](const QWidget* w) { return AppTheme::txtSecondary(w); };
    }
    auto* view = new LineIconView(icon, 18, std::move(color));
    view->setObjectName(QStringLiteral("linkCardIcon"));
    setLeadingWidget(new TintedSquare(view));
}

void LinkCardRow::setLeadingWidget(QWidget* widget)
{
    m_row->replaceWidget(m_leading, widget);
    delete m_leading;
    m_leading = widget;
}

void LinkCardRow::setMiddleWidget(QWidget* widget)
{
    m_row->replaceWidget(m_middle, widget);
    m_middle->hide();
    m_middle->deleteLater();
    m_middle = widget;
    m_title = nullptr;
    m_subtitle = nullptr;
}

void LinkCardRow::setTitle(const QString& title)
{
    if (m_title) {
        m_title->setText(title);
        setAccessibleName(title);
    }
}

void LinkCardRow::setSubtitle(const QString& subtitle)
{
    if (m_subtitle) {
        m_subtitle->setText(subtitle);
        m_subtitle->setVisible(!subtitle.isEmpty());
        setAccessibleDescription(subtitle);
    }
}

void LinkCardRow::setTrailingIcon(const AppIcon& icon)
{
    m_trailing->setIcon(icon, [](const QWidget* w) { return AppTheme::txtTertiary(w); });
}

QString LinkCardRow::title() const
{
    return m_title ? m_title->text() : QString();
}

QString LinkCardRow::subtitle() const
{
    return m_subtitle && m_subtitle->isVisibleTo(const_cast<LinkCardRow*>(this))
               ? m_subtitle->text()
               : QString();
}

AppIcon LinkCardRow::trailingIcon() const
{
    return m_trailing->icon();
}
