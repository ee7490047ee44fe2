#include "widgets/artifact_panel/formats/preview_overlays.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace previewoverlays {

QWidget* glyphView(AppIcon glyph, double size, QWidget* parent)
{
    auto* icon = new LineIconView(
        glyph, size, [](const QWidget* w) { return AppTheme::txtTertiary(w); }, parent);
    return icon;
}

} // namespace previewoverlays

PreviewLoadingOverlay::PreviewLoadingOverlay(const QString& text, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PreviewLoading"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    auto* ring = new CircularLoader(24, 1.5, AppTheme::tokens(this).accent, 1200, this);
    column->addWidget(ring, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    auto* label = new StyledTextLabel(
        text, TextStyles::labelSmall, [](const QWidget* w) { return AppTheme::txtSecondary(w); },
        this);
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(label, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

PreviewMessage::PreviewMessage(AppIcon glyph, std::function<void()> retry, QWidget* parent)
    : QWidget(parent)
    , m_text(new StyledTextLabel(
          QString(), TextStyles::bodySmall,
          [](const QWidget* w) { return AppTheme::txtSecondary(w); }, this))
    , m_retry(std::move(retry))
{
    setObjectName(QStringLiteral("PreviewMessage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(previewoverlays::glyphView(glyph, 40, this), 0, Qt::AlignHCenter);
    column->addSpacing(12);
    m_text->setAlignment(Qt::AlignHCenter);
    m_text->setWordWrap(true);
    column->addWidget(m_text);
    column->addSpacing(12);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const auto accent = [](const QWidget* w) { return AppTheme::tokens(w).accent; };
    row->addWidget(new LineIconView(AppIcons::refreshCw, 14, accent, content));
    row->addWidget(
        new StyledTextLabel(QStringLiteral("Try again"), TextStyles::labelStrong, accent, content));
    auto* button = new TextActionButton(
        content, [this] { pressRetry(); }, this);
    button->setObjectName(QStringLiteral("PreviewTryAgain"));
    button->setAccessibleName(QStringLiteral("Try again"));
    button->setPadding(QMarginsF(10, 6, 10, 6));
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void PreviewMessage::setMessage(const QString& text)
{
    m_text->setText(text);
}

QString PreviewMessage::message() const
{
    return m_text->text();
}

void PreviewMessage::pressRetry()
{
    if (m_retry) {
        m_retry();
    }
}

QWidget* buildPreviewCard(AppIcon glyph, const QString& title, const QString& hint, QWidget* button,
                          QWidget* parent)
{
    auto* card = new QWidget(parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(previewoverlays::glyphView(glyph, 40, card), 0, Qt::AlignHCenter);
    column->addSpacing(12);
    auto* name = new StyledTextLabel(
        title, TextStyles::labelLarge.withWeight(600),
        [](const QWidget* w) { return AppTheme::txtPrimary(w); }, card);
    name->setObjectName(QStringLiteral("PreviewCardTitle"));
    name->setAlignment(Qt::AlignHCenter);
    name->setWordWrap(true);
    column->addWidget(name);
    column->addSpacing(8);
    auto* note = new StyledTextLabel(
        hint, TextStyles::labelMedium, [](const QWidget* w) { return AppTheme::txtSecondary(w); },
        card);
    note->setObjectName(QStringLiteral("PreviewCardHint"));
    note->setAlignment(Qt::AlignHCenter);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addSpacing(24);
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return card;
}
