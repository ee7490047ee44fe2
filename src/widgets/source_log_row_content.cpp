#include "widgets/source_log_row_content.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "widgets/shimmer_text.h"

#include <QVBoxLayout>

SourceLogRowContent::SourceLogRowContent(const QString& text, bool live, QWidget* parent)
    : QWidget(parent)
    , m_live(live)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 1, 0, 0);
    if (live) {
        m_text = new ShimmerText(text, TextStyles::note, std::nullopt, 2);
    } else {
        m_text = new ClampedTextLabel(
            text, TextStyles::note, [](const QWidget* w) { return AppTheme::warmTextMutedClr(w); },
            2);
    }
    m_text->setAccessibleName(text);
    column->addWidget(m_text);
}
