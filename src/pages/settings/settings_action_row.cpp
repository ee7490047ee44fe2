#include "pages/settings/settings_action_row.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/scaled_square.h"
#include "theme/ui/styled_text_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr double kIconSize = 20;
constexpr double kMarkSize = 18;

// The rounded square behind the row's icon, in the accent tint.
class IconTile final : public ScaledSquare {
public:
    explicit IconTile(const AppIcon& icon)
        : ScaledSquare(SettingsActionRow::kTile)
        , m_icon(icon)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setIcon(const AppIcon& icon)
    {
        m_icon = icon;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        const double radius = box.width() / 4;
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        p.fillPath(path, AppTheme::accentBgTint(this, AppTheme::tokens(this).accent));
        const double icon = box.width() * kIconSize / SettingsActionRow::kTile;
        const QRectF iconBox(box.center().x() - icon / 2, box.center().y() - icon / 2, icon, icon);
        AppIcons::paint(p, iconBox, m_icon,
                        AppTheme::accentText(this, AppTheme::tokens(this).accent));
    }

private:
    AppIcon m_icon;
};

} // namespace

SettingsActionRow::SettingsActionRow(const AppIcon& icon, const QString& title,
                                     const QString& subtitle, QWidget* parent)
    : InkTapSurface(parent)
{
    setRadius(CornerRadii::all(kRadius));
    m_layout = new QHBoxLayout(this);
    m_layout->setSpacing(0);
    setPadding(QMarginsF(14, 12, 14, 12));
    m_tile = new IconTile(icon);
    m_layout->addWidget(m_tile, 0, Qt::AlignVCenter);
    m_layout->addWidget(new ScaledGap(0, 14));

    auto* texts = new QWidget;
    texts->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = new StyledTextLabel(title, TextStyles::rowHeading,
                                  [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    m_title->setWordWrap(false);
    m_subtitle = new StyledTextLabel(subtitle, TextStyles::rowSubtitle,
                                     [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_subtitle->setWordWrap(false);
    column->addWidget(m_title);
    column->addWidget(new ScaledGap(2));
    column->addWidget(m_subtitle);
    m_layout->addWidget(texts, 1, Qt::AlignVCenter);
    m_layout->addWidget(new ScaledGap(0, 12));

    setAccessibleName(title);
    setAccessibleDescription(subtitle);
}

void SettingsActionRow::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
    setAccessibleDescription(subtitle);
}

QString SettingsActionRow::title() const
{
    return m_title->text();
}

QString SettingsActionRow::subtitle() const
{
    return m_subtitle->text();
}

void SettingsActionRow::setIcon(const AppIcon& icon)
{
    static_cast<IconTile*>(m_tile)->setIcon(icon);
}

void SettingsActionRow::setTrailing(Trailing trailing)
{
    if (trailing == m_trailing && (m_mark || trailing == Trailing::none)) {
        return;
    }
    m_trailing = trailing;
    delete m_mark.data();
    QWidget* mark = nullptr;
    const auto secondary = [](const QWidget* w) {
        return AppTheme::withOpacity(AppTheme::txtSecondary(w), 0.6);
    };
    switch (trailing) {
    case Trailing::none:
        break;
    case Trailing::chevron:
        mark = new LineIconView(AppIcons::chevronRight, kMarkSize, secondary);
        break;
    case Trailing::copy:
        mark = new LineIconView(AppIcons::copy, kMarkSize, secondary);
        break;
    case Trailing::check:
        mark = new LineIconView(AppIcons::check, kMarkSize,
                                [](const QWidget* w) { return AppTheme::tokens(w).accent; });
        break;
    case Trailing::spinner: {
        auto* spinner = new IndeterminateSpinner(16, 2);
        spinner->setColor(AppTheme::tokens(spinner).accent);
        mark = spinner;
        break;
    }
    }
    m_mark = mark;
    if (mark) {
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_layout->addWidget(mark, 0, Qt::AlignVCenter);
    }
}
