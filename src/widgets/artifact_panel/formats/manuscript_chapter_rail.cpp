#include "widgets/artifact_panel/formats/manuscript_chapter_rail.h"

#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/ui/delayed_tooltip.h"
#include "theme/ui/themed_scroll_bar.h"
#include "utils/text_controller.h"
#include "widgets/artifact_panel/formats/markdown_views.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <functional>

namespace {

const QRegularExpression& tocTimecodeParen()
{
    static const QRegularExpression re(
        QStringLiteral("\\(\\s*\\d{1,2}:\\d{2}[\\d:.\\-\u2013\u2014\\s]*\\)\\s*$"));
    return re;
}

const QRegularExpression& tocLeadingSymbols()
{
    static const QRegularExpression re(QStringLiteral("^[^\\p{L}\\p{N}]+"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression& tocEnumerationPrefix()
{
    static const QRegularExpression re(
        QStringLiteral("^(act|chapter|part|scene|section)\\s+\\d+\\s*[:\\-\u2013\u2014]\\s*"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// One entry of the chapter list: a 2-pixel bar, the number and the label.
class ManuscriptChapterRow final : public QWidget {
public:
    ManuscriptChapterRow(QString title, int index, bool active, bool beforeActive,
                         std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_title(std::move(title))
        , m_label(ManuscriptChapterRail::displayLabel(m_title))
        , m_index(index)
        , m_active(active)
        , m_beforeActive(beforeActive)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("ManuscriptChapterRow"));
        setAccessibleName(m_label);
        setToolTip(m_title);
        DelayedTooltip::install(this, 500);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
        setFixedHeight(int(std::ceil(8 + 14 * 1.4 + 8)));
        connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
                qOverload<>(&QWidget::update));
        connect(&m_hoverFade, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) {
                    m_hover = value.toDouble();
                    update();
                });
    }

    [[nodiscard]] const QString& label() const { return m_label; }
    [[nodiscard]] bool isActive() const { return m_active; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_hover > 0) {
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), 4, 4);
            p.fillPath(path, AppTheme::subtleOverlay(this, 0.05 * m_hover));
        }
        const QColor accent = AppTheme::accentText(this, AppTheme::tokens(this).accent);
        if (m_active) {
            p.fillRect(QRectF(0, 0, 2, height()), AppTheme::tokens(this).accent);
        }
        QFont numberFont = MarkdownEditorView::editorFont();
        numberFont.setPixelSize(11);
        numberFont.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        p.setFont(numberFont);
        p.setPen(m_active         ? accent
                 : m_beforeActive ? AppTheme::txtPrimary(this)
                                  : AppTheme::txtSecondary(this));
        const QString number = ManuscriptChapterRail::entryNumber(m_index);
        const double numberWidth = QFontMetricsF(numberFont).horizontalAdvance(number);
        p.drawText(QRectF(10, 0, numberWidth + 1, height()), Qt::AlignVCenter, number);
        TextStyle style = TextStyles::labelMedium;
        style.letterSpacing = 0.25;
        style.weight = m_active ? 600 : 400;
        const QFont titleFont = style.font();
        p.setFont(titleFont);
        p.setPen(m_active ? accent : AppTheme::txtSecondary(this));
        const double x = 10 + numberWidth + 8;
        const double available = std::max(0.0, width() - x - 8);
        const QString shown =
            QFontMetricsF(titleFont).elidedText(m_label, Qt::ElideRight, available);
        p.drawText(QRectF(x, 0, available, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    }
    // The hover wash comes and goes over 120 ms.
    void enterEvent(QEnterEvent*) override
    {
        Motion::run(&m_hoverFade, m_hover, 1.0, kHoverMs, QEasingCurve::Linear);
    }
    void leaveEvent(QEvent*) override
    {
        Motion::run(&m_hoverFade, m_hover, 0.0, kHoverMs, QEasingCurve::Linear);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            const auto tap = m_onTap;
            tap();
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
            event->key() == Qt::Key_Space) {
            const auto tap = m_onTap;
            tap();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    QString m_title;
    QString m_label;
    int m_index;
    bool m_active;
    bool m_beforeActive;
    static constexpr int kHoverMs = 120;
    double m_hover = 0;
    QVariantAnimation m_hoverFade;
    std::function<void()> m_onTap;
};

// The list's frame: a hairline on its right.
class ManuscriptChapterList final : public QWidget {
public:
    explicit ManuscriptChapterList(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("ManuscriptChapterList"));
        setAccessibleName(QStringLiteral("Chapters"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRectF(width() - 0.5, 0, 0.5, height()), AppTheme::bdrHairline(this));
    }
};

} // namespace

QString ManuscriptChapterRail::displayLabel(const QString& title)
{
    QString text = title;
    const QRegularExpressionMatch timecode = tocTimecodeParen().match(text);
    if (timecode.hasMatch()) {
        text.remove(timecode.capturedStart(), timecode.capturedLength());
    }
    const QRegularExpressionMatch lead = tocLeadingSymbols().match(text);
    const QString leading = lead.hasMatch() ? lead.captured() : QString();
    QString rest = text.mid(leading.size());
    const QRegularExpressionMatch enumeration = tocEnumerationPrefix().match(rest);
    if (enumeration.hasMatch()) {
        rest.remove(enumeration.capturedStart(), enumeration.capturedLength());
    }
    const QString label = (leading + rest).trimmed();
    if (label.isEmpty() || rest.trimmed().isEmpty()) {
        return title;
    }
    return label;
}

QString ManuscriptChapterRail::entryNumber(int index)
{
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

ManuscriptChapterRail::ManuscriptChapterRail(std::shared_ptr<MarkdownBuffer> buffer, bool editing,
                                             QWidget* parent)
    : QWidget(parent)
    , m_buffer(std::move(buffer))
    , m_editing(editing)
    , m_sheet(new DocumentSheet(this))
    , m_list(new ManuscriptChapterList(this))
    , m_scroll(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("ManuscriptChapterRail"));
    m_recompute.setSingleShot(true);
    m_recompute.setInterval(kRecomputeDelayMs);
    connect(&m_recompute, &QTimer::timeout, this, &ManuscriptChapterRail::recompute);
    connect(m_scroll, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_sheet->verticalScrollBar()->setValue(value.toInt());
    });

    auto* listLayout = new QVBoxLayout(m_list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_listScroll = new QScrollArea(m_list);
    ThemedScrollBar::install(m_listScroll);
    m_listScroll->setFrameShape(QFrame::NoFrame);
    m_listScroll->setWidgetResizable(true);
    m_listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listScroll->viewport()->setAutoFillBackground(false);
    auto* column = new QWidget;
    m_listRows = new QVBoxLayout(column);
    m_listRows->setContentsMargins(0, 0, 16, 0);
    m_listRows->setSpacing(4);
    m_listScroll->setWidget(column);
    // setWidget() turns the fill on; the list lies over the page without a background.
    column->setAutoFillBackground(false);
    listLayout->addWidget(m_listScroll);
    m_list->hide();

    connect(&m_buffer->textController(), &TextController::textChanged, this, [this] {
        m_recompute.start();
        if (m_editing) {
            followCaret();
        }
    });
    showView();
    m_chapters = ManuscriptToc::parse(m_buffer->rawMarkdown());
    rebuildList();
}

ManuscriptChapterRail::~ManuscriptChapterRail()
{
    m_recompute.stop();
}

MarkdownEditorView* ManuscriptChapterRail::editor() const
{
    return m_editing ? qobject_cast<MarkdownEditorView*>(m_sheet->content()) : nullptr;
}

void ManuscriptChapterRail::setEditing(bool editing)
{
    if (editing == m_editing) {
        return;
    }
    m_editing = editing;
    showView();
}

void ManuscriptChapterRail::showView()
{
    if (m_editing) {
        auto* editor = new MarkdownEditorView(m_buffer);
        connect(editor, &QPlainTextEdit::cursorPositionChanged, this,
                &ManuscriptChapterRail::followCaret);
        m_sheet->setContent(editor);
    } else {
        m_sheet->setContent(new MarkdownView(m_buffer));
    }
}

void ManuscriptChapterRail::recompute()
{
    m_chapters = ManuscriptToc::parse(m_buffer->rawMarkdown());
    if (m_active && *m_active >= m_chapters.size()) {
        m_active =
            m_chapters.isEmpty() ? std::nullopt : std::optional<int>(int(m_chapters.size()) - 1);
    }
    rebuildList();
    layoutList();
}

void ManuscriptChapterRail::followCaret()
{
    MarkdownEditorView* view = editor();
    if (!view || m_chapters.isEmpty()) {
        return;
    }
    const int caret = view->textCursor().anchor();
    if (caret < 0) {
        return;
    }
    std::optional<int> found;
    for (int i = 0; i < m_chapters.size(); ++i) {
        if (m_chapters.at(i).offset <= caret) {
            found = i;
        }
    }
    if (found != m_active) {
        m_active = found;
        rebuildList();
    }
}

void ManuscriptChapterRail::selectChapter(int index)
{
    if (index < 0 || index >= m_chapters.size()) {
        return;
    }
    m_active = index;
    rebuildList();
    const QString text = m_buffer->rawMarkdown();
    const qsizetype offset = std::clamp<qsizetype>(m_chapters.at(index).offset, 0, text.size());
    if (m_editing) {
        MarkdownEditorView* view = editor();
        if (!view) {
            return;
        }
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(int(offset));
        view->setTextCursor(cursor);
        // Where the heading's line lies on the page, measured in the editor's own layout.
        const QRect caret = view->cursorRect(cursor);
        const QPoint inColumn = view->viewport()->mapTo(m_sheet->widget(), caret.topLeft());
        scrollTo(inColumn.y() - DocumentSheet::kOuterSpace - DocumentSheet::kTopSpace);
        return;
    }
    if (text.isEmpty()) {
        return;
    }
    const double fraction = std::clamp(double(offset) / double(text.size()), 0.0, 1.0);
    scrollTo(int(std::lround(fraction * m_sheet->verticalScrollBar()->maximum())));
}

void ManuscriptChapterRail::scrollTo(int value)
{
    QScrollBar* bar = m_sheet->verticalScrollBar();
    const int target = std::clamp(value, 0, bar->maximum());
    Motion::run(m_scroll, bar->value(), target, kScrollMs, QEasingCurve::OutCubic);
}

void ManuscriptChapterRail::rebuildList()
{
    while (QLayoutItem* item = m_listRows->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    auto* title = new QLabel(QStringLiteral("Chapters"));
    title->setObjectName(QStringLiteral("ManuscriptChapterListTitle"));
    TextStyle style = TextStyles::labelSmall;
    style.weight = 600;
    style.height = 1.3;
    title->setFont(style.font());
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, AppTheme::txtTertiary(this));
    title->setPalette(palette);
    m_listRows->addWidget(title);
    m_listRows->addSpacing(12);
    for (int i = 0; i < m_chapters.size(); ++i) {
        const bool active = m_active == i;
        const bool before = m_active && i < *m_active;
        m_listRows->addWidget(new ManuscriptChapterRow(
            m_chapters.at(i).title, i, active, before, [this, i] { selectChapter(i); }, nullptr));
    }
    m_listRows->addStretch(1);
}

void ManuscriptChapterRail::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutList();
}

void ManuscriptChapterRail::layoutList()
{
    m_sheet->setGeometry(rect());
    m_lastWidth = width();
    m_listShown = !m_chapters.isEmpty() && width() >= kListMinWidth;
    m_sheet->setLeftInset(m_listShown ? kListInset : 0);
    m_list->setVisible(m_listShown);
    if (!m_listShown) {
        return;
    }
    const double b = std::max(0, width() - 48);
    const double s = std::min(b, double(DocumentSheet::kMaxSheetWidth));
    const int x = int(std::lround((b - s) / 2 + 56));
    m_list->setGeometry(x, 72, 180, std::max(0, height() - 72 - 32));
    m_list->raise();
}
