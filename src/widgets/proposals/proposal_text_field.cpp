#include "widgets/proposals/proposal_text_field.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/ui/rounded_path.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

ProposalTextField::KeyboardType keyboardFor(const ProposalTextField::Options& options)
{
    if (options.keyboard) {
        return *options.keyboard;
    }
    if (options.numeric) {
        return ProposalTextField::KeyboardType::number;
    }
    return options.maxLines > 1 ? ProposalTextField::KeyboardType::multiline
                                : ProposalTextField::KeyboardType::text;
}

Qt::InputMethodHints hintsFor(ProposalTextField::KeyboardType keyboard)
{
    using K = ProposalTextField::KeyboardType;
    switch (keyboard) {
    case K::number:
        return Qt::ImhFormattedNumbersOnly;
    case K::phone:
        return Qt::ImhDialableCharactersOnly;
    case K::emailAddress:
        return Qt::ImhEmailCharactersOnly;
    case K::multiline:
        return Qt::ImhMultiLine;
    case K::text:
        break;
    }
    return Qt::ImhNone;
}

} // namespace

ProposalTextField::ProposalTextField(const QString& text, const QString& hint, Options options,
                                     QWidget* parent)
    : QWidget(parent)
    , m_hint(hint)
    , m_options(options)
    , m_keyboard(keyboardFor(options))
{
    m_options.maxLines = std::max(1, m_options.maxLines);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    // A multi-line keyboard kind on one line still edits one line: the line count decides the
    // editor, the kind only what the editor asks the input method for.
    if (m_options.maxLines > 1) {
        m_plain = new QPlainTextEdit(this);
        ThemedScrollBar::install(m_plain);
        m_plain->setPlainText(text);
        m_plain->setPlaceholderText(hint);
        m_plain->setFrameShape(QFrame::NoFrame);
        m_plain->setTabChangesFocus(true);
        m_plain->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_plain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_plain->document()->setDocumentMargin(0);
        connect(m_plain, &QPlainTextEdit::textChanged, this,
                [this] { Q_EMIT textEdited(m_plain->toPlainText()); });
        m_plain->installEventFilter(this);
        layout->addWidget(m_plain);
    } else {
        m_line = new QLineEdit(text, this);
        m_line->setPlaceholderText(hint);
        m_line->setFrame(false);
        m_line->setTextMargins(0, 0, 0, 0);
        connect(m_line, &QLineEdit::textEdited, this, &ProposalTextField::textEdited);
        m_line->installEventFilter(this);
        layout->addWidget(m_line);
    }
    editor()->setInputMethodHints(hintsFor(m_keyboard));
    editor()->setAccessibleName(hint);
    setFocusProxy(editor());
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            &ProposalTextField::restyle);
    setSizePolicy(m_options.width ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                  QSizePolicy::Fixed);
    restyle();
}

QString ProposalTextField::text() const
{
    return m_line ? m_line->text() : m_plain->toPlainText();
}

void ProposalTextField::setText(const QString& text)
{
    if (m_line) {
        m_line->setText(text);
    } else {
        const QSignalBlocker block(m_plain);
        m_plain->setPlainText(text);
    }
}

QWidget* ProposalTextField::editor() const
{
    return m_line ? static_cast<QWidget*>(m_line) : static_cast<QWidget*>(m_plain);
}

double ProposalTextField::editorHeight() const
{
    const QFontMetricsF metrics(ZoomScope::font(this, TextStyles::fieldText));
    if (m_line) {
        return std::ceil(
            std::max(metrics.height(), TextStyles::fieldText.lineHeight(ZoomScope::of(this))));
    }
    return std::ceil(metrics.lineSpacing() * m_options.maxLines);
}

QSize ProposalTextField::sizeHint() const
{
    const int h = int(std::ceil(editorHeight() + 2 * ZoomScope::px(this, kPadV)));
    return {ZoomScope::pxi(this, m_options.width.value_or(160)), h};
}

QSize ProposalTextField::minimumSizeHint() const
{
    return {m_options.width ? sizeHint().width() : ZoomScope::pxi(this, 48), sizeHint().height()};
}

void ProposalTextField::restyle()
{
    const int h = ZoomScope::pxi(this, kPadH);
    const int v = ZoomScope::pxi(this, kPadV);
    // A QLineEdit keeps a 2 px inner margin before its text; the multi-line editor lines up.
    const int lineUp = m_plain ? ZoomScope::pxi(this, 2) : 0;
    layout()->setContentsMargins(h + lineUp, v, h, v);
    const QFont font = ZoomScope::font(this, TextStyles::fieldText);
    QPalette palette = editor()->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Window, Qt::transparent);
        palette.setColor(group, QPalette::Text, AppTheme::txtPrimary(this));
        palette.setColor(group, QPalette::PlaceholderText, AppTheme::txtTertiary(this));
        palette.setColor(group, QPalette::Highlight,
                         AppTheme::withOpacity(AppTheme::tokens(this).accent, 0.3));
        palette.setColor(group, QPalette::HighlightedText, AppTheme::txtPrimary(this));
    }
    editor()->setPalette(palette);
    editor()->setFont(font);
    if (m_plain) {
        m_plain->viewport()->setAutoFillBackground(false);
        m_plain->setFixedHeight(int(editorHeight()));
    } else {
        m_line->setFixedHeight(int(editorHeight()));
    }
    updateGeometry();
    update();
}

void ProposalTextField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double border = ZoomScope::px(this, editor()->hasFocus() ? 1.0 : 0.5);
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    const QPainterPath path = roundedRectPath(box, CornerRadii::all(ZoomScope::px(this, kRadius)));
    painter.fillPath(path, AppTheme::bgCard(this));
    const QColor stroke = editor()->hasFocus()
                              ? AppTheme::withOpacity(AppTheme::tokens(this).accent, 0.8)
                              : AppTheme::withOpacity(AppTheme::bdrNeutral(this), kBorderOpacity);
    painter.setPen(QPen(stroke, border));
    painter.drawPath(path);
}

void ProposalTextField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::ParentChange || event->type() == QEvent::StyleChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

bool ProposalTextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor() &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    return QWidget::eventFilter(watched, event);
}
