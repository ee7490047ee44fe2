#include "widgets/artifact_panel/formats/markdown_views.h"

#include "state/artifact_panel/markdown_buffer.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/ui/themed_scroll_bar.h"
#include "utils/reading_time.h"
#include "utils/text_controller.h"
#include "widgets/unified_markdown_widget.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The sheet: the document canvas, radius 8, a hairline border, the themed soft shadow.
class DocumentSheetPaper final : public QWidget {
public:
    explicit DocumentSheetPaper(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("DocumentSheetPaper"));
        connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
                qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        BoxDecoration decoration;
        decoration.fill = AppTheme::documentCanvas(this);
        decoration.borderColor = AppTheme::bdrHairline(this);
        decoration.borderWidth = 0.5;
        decoration.radius = CornerRadii::all(8);
        decoration.paint(p, QRectF(rect()));
    }
};

// The column inside the scroll area: paints the shadow around the sheet.
class DocumentSheetColumn final : public QWidget {
public:
    explicit DocumentSheetColumn(QWidget* parent)
        : QWidget(parent)
    {
    }
    QWidget* sheet = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!sheet) {
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        BoxDecoration shadow;
        shadow.fill = Qt::transparent;
        shadow.radius = CornerRadii::all(8);
        shadow.shadows = AppTheme::visibleShadows(AppTheme::shadowThemed(this));
        if (!shadow.shadows.isEmpty()) {
            shadow.fill = AppTheme::documentCanvas(this);
            shadow.paint(p, QRectF(sheet->geometry()));
        }
    }
};

} // namespace

DocumentSheet::DocumentSheet(QWidget* parent)
    : QScrollArea(parent)
    , m_column(new DocumentSheetColumn(nullptr))
    , m_sheet(new DocumentSheetPaper(m_column))
{
    ThemedScrollBar::install(this);
    setObjectName(QStringLiteral("DocumentSheet"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    static_cast<DocumentSheetColumn*>(m_column)->sheet = m_sheet;
    viewport()->setAutoFillBackground(false);
    setWidget(m_column);
    // setWidget() turns the fill on; the page around the sheet shows the panel's background.
    m_column->setAutoFillBackground(false);
    auto* sheetLayout = new QVBoxLayout(m_sheet);
    sheetLayout->setSpacing(0);
    m_sheet->installEventFilter(this);
    relayout();
}

bool DocumentSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sheet && event->type() == QEvent::LayoutRequest) {
        relayout();
    }
    return QScrollArea::eventFilter(watched, event);
}

void DocumentSheet::setContent(QWidget* content)
{
    if (m_content == content) {
        return;
    }
    if (m_content) {
        m_content->deleteLater();
        m_content->hide();
    }
    m_content = content;
    if (content) {
        static_cast<QVBoxLayout*>(m_sheet->layout())->addWidget(content, 0, Qt::AlignTop);
        content->show();
    }
    relayout();
}

void DocumentSheet::setLeftInset(double inset)
{
    if (inset == m_inset) {
        return;
    }
    m_inset = inset;
    relayout();
}

void DocumentSheet::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

void DocumentSheet::relayout()
{
    m_sheet->layout()->setContentsMargins(kSideSpace + int(std::lround(m_inset)), kTopSpace,
                                          kSideSpace, kBottomSpace);
    const int available = std::max(0, viewport()->width() - 2 * kOuterSpace);
    const int sheetWidth = std::min(available, kMaxSheetWidth);
    const int minHeight = std::max(0, viewport()->height() - 2 * kOuterSpace);
    const int contentHeight = m_sheet->layout()->hasHeightForWidth()
                                  ? m_sheet->layout()->totalHeightForWidth(sheetWidth)
                                  : m_sheet->layout()->totalSizeHint().height();
    const int sheetHeight = std::max(minHeight, contentHeight);
    m_sheet->setGeometry((viewport()->width() - sheetWidth) / 2, kOuterSpace, sheetWidth,
                         sheetHeight);
    m_column->setMinimumHeight(sheetHeight + 2 * kOuterSpace);
    m_column->setMaximumHeight(sheetHeight + 2 * kOuterSpace);
    m_column->update();
}

// --- preview ---------------------------------------------------------------------------------

QString MarkdownView::readingTimeLabel(const QString& text)
{
    const ReadingTime estimate = ReadingTime::estimate(text);
    return estimate.words() < 200 ? QString() : estimate.label();
}

MarkdownView::MarkdownView(std::shared_ptr<MarkdownBuffer> buffer, QWidget* parent)
    : QWidget(parent)
    , m_buffer(std::move(buffer))
    , m_readingTime(new QLabel(this))
{
    setObjectName(QStringLiteral("MarkdownView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_readingTime->setObjectName(QStringLiteral("MarkdownReadingTime"));
    TextStyle style = TextStyles::labelMedium;
    style.weight = 300;
    style.letterSpacing = 0.25;
    m_readingTime->setFont(style.font());
    layout->addWidget(m_readingTime);
    layout->addSpacing(0);
    UnifiedMarkdownWidget::Options options;
    options.variant = MarkdownWidgetVariant::digest;
    options.paperStyle = true;
    m_renderer = new UnifiedMarkdownWidget(m_buffer->rawMarkdown(), options, this);
    layout->addWidget(m_renderer);
    connect(&m_buffer->textController(), &TextController::textChanged, this, [this] { refresh(); });
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this, [this] { refresh(); });
    refresh();
}

QString MarkdownView::shownReadingTime() const
{
    return m_readingTime->isHidden() ? QString() : m_readingTime->text();
}

void MarkdownView::refresh()
{
    const QString label = readingTimeLabel(m_buffer->rawMarkdown());
    m_readingTime->setText(label);
    m_readingTime->setVisible(!label.isEmpty());
    m_readingTime->setContentsMargins(0, 0, 0, label.isEmpty() ? 0 : 20);
    QPalette palette = m_readingTime->palette();
    palette.setColor(QPalette::WindowText, AppTheme::txtTertiary(this));
    m_readingTime->setPalette(palette);
    if (m_renderer->markdown() != m_buffer->rawMarkdown()) {
        m_renderer->setData(m_buffer->rawMarkdown());
    }
}

// --- editor ----------------------------------------------------------------------------------

QFont MarkdownEditorView::editorFont()
{
    QFont font = AppFonts::monospace(16);
    font.setFamilies({QStringLiteral("Menlo"), QStringLiteral("Consolas"),
                      QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Courier New"),
                      QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(16);
    font.setWeight(QFont::Normal);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
    return font;
}

MarkdownEditorView::MarkdownEditorView(std::shared_ptr<MarkdownBuffer> buffer, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_buffer(std::move(buffer))
{
    setObjectName(QStringLiteral("MarkdownEditorView"));
    setAccessibleName(tr("Markdown source"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setPlaceholderText(QStringLiteral("Start typing Markdown\u2026"));
    setCursorWidth(2);
    setFont(editorFont());
    setFocusPolicy(Qt::StrongFocus);
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto applyColours = [this] {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Text, AppTheme::txtPrimary(this));
        palette.setColor(QPalette::PlaceholderText, AppTheme::txtTertiary(this));
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Highlight,
                         AppTheme::withOpacity(AppTheme::tokens(this).accent, 0.25));
        palette.setColor(QPalette::HighlightedText, AppTheme::txtPrimary(this));
        setPalette(palette);
    };
    applyColours();
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this, applyColours);
    setPlainText(m_buffer->rawMarkdown());
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_syncing) {
            return;
        }
        m_syncing = true;
        m_buffer->textController().setText(toPlainText());
        m_syncing = false;
        fitHeight();
    });
    connect(&m_buffer->textController(), &TextController::textChanged, this,
            [this](const QString& text) {
                if (m_syncing || text == toPlainText()) {
                    return;
                }
                m_syncing = true;
                setPlainText(text);
                m_syncing = false;
                fitHeight();
            });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this,
            &MarkdownEditorView::keepCaretVisible);
    fitHeight();
}

QSize MarkdownEditorView::sizeHint() const
{
    return {QPlainTextEdit::sizeHint().width(), height()};
}

QSize MarkdownEditorView::minimumSizeHint() const
{
    return {0, height()};
}

void MarkdownEditorView::fitHeight()
{
    // One line more than the laid-out text, so the caret on a new last line stays inside.
    const QFontMetricsF metrics(font());
    const double lineHeight = 16 * 1.7;
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    }
    const int wanted = int(
        std::ceil(std::max(1, lines) * std::max(lineHeight, metrics.height()) + metrics.height()));
    if (wanted != height()) {
        setFixedHeight(wanted);
        updateGeometry();
    }
}

void MarkdownEditorView::keepCaretVisible()
{
    fitHeight();
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* sheet = qobject_cast<DocumentSheet*>(w)) {
            const QRect caret = cursorRect();
            const QPoint inColumn = viewport()->mapTo(sheet->widget(), caret.center());
            sheet->ensureVisible(inColumn.x(), inColumn.y(), 20, 20 + caret.height() / 2);
            return;
        }
    }
}
