#include "widgets/chat/reasoning_row_content.h"

#include "models/reasoning_labels.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "widgets/unified_markdown_widget.h"

#include <QVBoxLayout>

ReasoningRowContent::ReasoningRowContent(const QString& text, bool live, QWidget* parent)
    : TimelineRowContent(parent)
    , m_text(text)
    , m_live(live)
{
    setHeader(ReasoningLabels::firstLine(text), {});
    setDetail(
        [this]() -> QWidget* {
            auto* box = new QWidget;
            auto* column = new QVBoxLayout(box);
            column->setContentsMargins(0, 4, 0, 2);
            if (m_live) {
                column->addWidget(new ClampedTextLabel(
                    m_text, TextStyles::caption.withSize(12.5).withHeight(1.45),
                    [](const QWidget* w) { return AppTheme::warmTextMutedClr(w); }));
            } else {
                UnifiedMarkdownWidget::Options options;
                options.variant = MarkdownWidgetVariant::reasoning;
                options.textColor = AppTheme::warmTextMutedClr(this);
                column->addWidget(new UnifiedMarkdownWidget(m_text, options));
            }
            return box;
        },
        true, 12, 0.6);
}
