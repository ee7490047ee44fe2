#include "theme/ui/elegant/setup_walkthrough/copyable_code_block.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/font_text_label.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"

#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr double kCaptionGap = 6;
constexpr double kCodeSize = 12;
constexpr double kCodeLineHeight = 1.4;
constexpr QMarginsF kCodePadding{14, 14, 14, 4};
constexpr QMarginsF kButtonOuter{8, 0, 8, 8};
constexpr double kIconSize = 16;
constexpr double kIconGap = 6;
constexpr double kButtonPaddingH = 8;
constexpr double kButtonPaddingV = 6;
constexpr double kCopyButtonRadius = 4;

QFont monospace(const QWidget* context)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({QStringLiteral("monospace"), font.family()});
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(std::max(1, int(std::lround(ZoomScope::px(context, kCodeSize)))));
    return font;
}
} // namespace

CopyableCodeBlock::CopyableCodeBlock(const QString& code, const QString& label,
                                     const QString& copiedLabel, QWidget* parent)
    : QWidget(parent)
    , m_code(code)
    , m_copiedLabel(copiedLabel)
{
    setObjectName(QStringLiteral("CopyableCodeBlock"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* caption = new StyledTextLabel(label, AppTheme::labelSmall, LabelStyles::muted, this);
    caption->setObjectName(QStringLiteral("codeBlockLabel"));
    column->addWidget(caption);
    column->addSpacing(qRound(kCaptionGap));

    auto* card = new ElegantCard(nullptr, this);
    card->setPadding({});
    card->setRadius(6);
    column->addWidget(card);

    m_scroll = new QScrollArea(card);
    m_scroll->setObjectName(QStringLiteral("codeBox"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    ThemedScrollBar::install(m_scroll);
    m_scroll->setWidgetResizable(false);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    m_text = new FontTextLabel(code, &monospace, kCodeLineHeight, &AppTheme::txtPrimary);
    m_text->setObjectName(QStringLiteral("codeText"));
    m_text->setWrap(false);
    m_text->setPadding(kCodePadding);
    m_scroll->setWidget(m_text);
    // setWidget() turns the background filling on; the card's fill shows through instead.
    m_text->setAutoFillBackground(false);
    m_scroll->installEventFilter(this);
    card->bodyLayout()->addWidget(m_scroll);

    m_button = new PaintedPressable(
        [this](QPainter& painter, const PaintedPressable* self) {
            const double s = ZoomScope::of(self);
            const QRectF r = QRectF(self->rect());
            self->paintWash(painter, r, kCopyButtonRadius);
            const QColor color =
                m_copied ? AppTheme::color(AppTheme::accent) : AppTheme::txtSecondary(self);
            const double icon = kIconSize * s;
            const double x = kButtonPaddingH * s;
            AppIcons::paint(painter, QRectF(x, r.center().y() - icon / 2, icon, icon),
                            m_copied ? AppIcons::check : AppIcons::copy, color);
            painter.setFont(ZoomScope::font(self, TextStyles::labelStrong));
            painter.setPen(color);
            painter.drawText(QRectF(x + icon + kIconGap * s, 0, r.width(), r.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, buttonLabel());
        },
        card);
    m_button->setObjectName(QStringLiteral("codeCopyButton"));
    m_button->setSizeHintSource([this](const PaintedPressable* self) {
        const double s = ZoomScope::of(self);
        const QFontMetricsF metrics(ZoomScope::font(self, TextStyles::labelStrong));
        const double text = std::max(metrics.horizontalAdvance(QStringLiteral("Copy")),
                                     metrics.horizontalAdvance(m_copiedLabel));
        const double w = 2 * kButtonPaddingH * s + kIconSize * s + kIconGap * s + text;
        const double h = 2 * kButtonPaddingV * s +
                         std::max(kIconSize * s, TextStyles::labelStrong.lineHeight(s));
        return QSize(int(std::ceil(w)), int(std::ceil(h)));
    });
    m_button->setAccessibleName(QStringLiteral("Copy"));
    connect(m_button, &ElegantPressable::tapped, this, &CopyableCodeBlock::copy);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(int(kButtonOuter.left()), int(kButtonOuter.top()),
                                  int(kButtonOuter.right()), int(kButtonOuter.bottom()));
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_button);
    card->bodyLayout()->addLayout(buttonRow);
    fitBox();
}

QString CopyableCodeBlock::buttonLabel() const
{
    return m_copied ? m_copiedLabel : QStringLiteral("Copy");
}

QWidget* CopyableCodeBlock::copyButton() const
{
    return m_button;
}

void CopyableCodeBlock::copy()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        return;
    }
    clipboard->setText(m_code);
    if (clipboard->text() != m_code) {
        return; // the clipboard did not take it: keep "Copy"
    }
    setCopied(true);
    // Bound to this block: destroyed with it, so a closed page hears nothing.
    QTimer::singleShot(kConfirmationMs, this, [this] { setCopied(false); });
}

void CopyableCodeBlock::setCopied(bool copied)
{
    m_copied = copied;
    m_button->setAccessibleName(buttonLabel());
    m_button->updateGeometry();
    m_button->update();
}

void CopyableCodeBlock::fitBox()
{
    const QSize text = m_text->sizeHint();
    m_text->resize(std::max(text.width(), m_scroll->viewport()->width()), text.height());
    const bool wide = text.width() > m_scroll->width() && m_scroll->width() > 0;
    const int bar = wide ? m_scroll->horizontalScrollBar()->sizeHint().height() : 0;
    const int limit = ZoomScope::pxi(this, kMaxBoxHeight);
    m_scroll->setFixedHeight(std::min(limit, text.height() + bar));
}

void CopyableCodeBlock::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        fitBox();
    }
    QWidget::changeEvent(event);
}

bool CopyableCodeBlock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll && event->type() == QEvent::Resize) {
        fitBox();
    }
    return QWidget::eventFilter(watched, event);
}
