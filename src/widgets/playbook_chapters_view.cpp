#include "widgets/playbook_chapters_view.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/elegant/elegant_accordion.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "utils/playbook_parser.h"
#include "widgets/unified_markdown_widget.h"

#include <QEvent>
#include <QVBoxLayout>

PlaybookChaptersView::PlaybookChaptersView(const QString& markdown, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PlaybookChaptersView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const PlaybookParser::Parsed parsed = PlaybookParser::parse(markdown);
    if (parsed.chapters.isEmpty()) {
        const QString shown = parsed.intro.isEmpty() ? markdown.trimmed() : parsed.intro;
        auto* intro = new UnifiedMarkdownWidget(shown, {}, MarkdownWidgetVariant::standard, this);
        intro->setObjectName(QStringLiteral("playbookIntro"));
        column->addWidget(intro);
        column->addStretch(1);
        return;
    }
    if (!parsed.intro.isEmpty()) {
        auto* intro =
            new UnifiedMarkdownWidget(parsed.intro, {}, MarkdownWidgetVariant::standard, this);
        intro->setObjectName(QStringLiteral("playbookIntro"));
        column->addWidget(intro);
        column->addSpacing(0);
    }
    for (qsizetype i = 0; i < parsed.chapters.size(); ++i) {
        const PlaybookParser::Chapter& chapter = parsed.chapters.at(i);
        if (i > 0) {
            column->addSpacing(0);
        }
        auto* title =
            new StyledTextLabel(chapter.title, AppTheme::headlineSmall, LabelStyles::primary);
        auto* body = new UnifiedMarkdownWidget(chapter.body, {}, MarkdownWidgetVariant::standard);
        ElegantAccordion::Options options;
        options.initiallyExpanded = i == 0;
        options.headerPadding = QMarginsF(16, 16, 16, 16);
        options.bodyPadding = QMarginsF(16, 16, 16, 16);
        auto* accordion = new ElegantAccordion(title, body, options, this);
        accordion->setObjectName(QStringLiteral("playbookChapter%1").arg(i));
        column->addWidget(accordion);
        m_chapters.append(accordion);
    }
    column->addStretch(1);
    applyMetrics();
}

bool PlaybookChaptersView::hasChapters(const QString& markdown)
{
    return PlaybookParser::hasChapters(markdown);
}

void PlaybookChaptersView::applyMetrics()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    for (int i = 0; i < column->count(); ++i) {
        QSpacerItem* spacer = column->itemAt(i)->spacerItem();
        if (spacer && spacer->sizePolicy().verticalPolicy() != QSizePolicy::Expanding) {
            spacer->changeSize(0, ZoomScope::pxi(this, kChapterGap), QSizePolicy::Minimum,
                               QSizePolicy::Fixed);
        }
    }
    column->invalidate();
}

void PlaybookChaptersView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}
