#include "theme/ui/shell/update_toast_card.h"

#include "config/brand_config.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr double kUpdateToastCardMark = 32;
constexpr double kMarkGlyph = 16;
constexpr double kIndent = 44;

// The brand mark on an accent disc at 12 %.
class BrandMark final : public QWidget {
public:
    BrandMark()
    {
        setFixedSize(ZoomScope::pxi(this, kUpdateToastCardMark),
                     ZoomScope::pxi(this, kUpdateToastCardMark));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::withOpacity(AppTheme::accent, 0.12));
        p.drawEllipse(QRectF(rect()));
        const double side = ZoomScope::px(this, kMarkGlyph);
        QRectF glyph(0, 0, side, side);
        glyph.moveCenter(QRectF(rect()).center());
        AssetIconView::paintTinted(p, glyph, BrandConfig::asset(QStringLiteral("monogram.svg")),
                                   AppTheme::color(AppTheme::accent));
    }
};

QWidget* indented(QWidget* content)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(ZoomScope::pxi(content, kIndent), 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content, 1);
    return box;
}
} // namespace

UpdateToastCard::UpdateToastCard(const QString& title, const QString& notes,
                                 std::function<void()> onInstall, std::function<void()> onDismiss,
                                 QWidget* parent)
    : ElegantCard(nullptr, parent)
{
    setObjectName(QStringLiteral("UpdateToastCard"));
    setElevation(ElegantElevation::lifted);
    setPadding(QMarginsF(20, 16, 20, 16));
    QVBoxLayout* body = bodyLayout();
    body->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(ZoomScope::pxi(this, 12));
    header->addWidget(new BrandMark, 0, Qt::AlignVCenter);
    auto* titleLabel = new StyledTextLabel(title, TextStyles::sheetHeading, LabelStyles::primary);
    header->addWidget(titleLabel, 1, Qt::AlignVCenter);
    m_close = new TextActionButton(new LineIconView(AppIcons::close, 16, &AppTheme::txtTertiary),
                                   onDismiss);
    m_close->setPadding(QMarginsF(4, 4, 4, 4));
    m_close->setAccessibleName(tr("Dismiss"));
    header->addWidget(m_close, 0, Qt::AlignVCenter);
    body->addLayout(header);

    if (!notes.isEmpty()) {
        body->addSpacing(ZoomScope::pxi(this, 8));
        auto* line = new StyledTextLabel(notes, TextStyles::bodySmall, LabelStyles::muted);
        m_notes = line;
        body->addWidget(indented(line));
    }

    body->addSpacing(ZoomScope::pxi(this, 16));
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ZoomScope::pxi(this, 8));
    m_install = new PrimaryButton(tr("Install"), [onInstall, onDismiss] {
        // The dismiss may delete this card: everything it needs is copied.
        const auto install = onInstall;
        const auto dismiss = onDismiss;
        if (install) {
            install();
        }
        if (dismiss) {
            dismiss();
        }
    });
    m_install->setAccessibleName(tr("Install update"));
    row->addWidget(m_install);
    m_later = new TextActionButton(tr("Later"), TextStyles::buttonLabel.withSpacing(0.0),
                                   &AppTheme::txtSecondary, onDismiss);
    m_later->setAccessibleName(tr("Later"));
    m_later->setPadding(QMarginsF(12, 8, 12, 8));
    m_later->setHoverColor(AppTheme::withOpacity(AppTheme::accent, 0.12));
    m_later->setPressedColor(AppTheme::withOpacity(AppTheme::accent, 0.08));
    row->addWidget(m_later);
    row->addStretch(1);
    body->addWidget(indented(buttons));
}
