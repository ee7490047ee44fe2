#include "widgets/chat/composer_text_edit.h"

#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"
#include "utils/text_controller.h"

#include <QAbstractTextDocumentLayout>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

namespace {

bool carriesLocalFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls()) {
        return false;
    }
    const QList<QUrl> urls = mime->urls();
    return std::any_of(urls.cbegin(), urls.cend(),
                       [](const QUrl& url) { return url.isLocalFile(); });
}

} // namespace

namespace {

// Set while restyle() applies its own palette, whose change event must not restyle again.
bool s_restyling = false;

} // namespace

ComposerTextEdit::ComposerTextEdit(TextController* controller, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_controller(controller)
{
    ThemedScrollBar::install(this);
    setObjectName(QStringLiteral("ComposerTextField"));
    setAccessibleName(tr("Message"));
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    if (m_controller) {
        setPlainText(m_controller->text());
        moveCursor(QTextCursor::End);
        connect(m_controller, &TextController::textChanged, this, [this](const QString& text) {
            if (m_syncing || text == toPlainText()) {
                return;
            }
            m_syncing = true;
            setPlainText(text);
            moveCursor(QTextCursor::End);
            m_syncing = false;
        });
    }
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_syncing && m_controller) {
            m_syncing = true;
            m_controller->setText(toPlainText());
            m_syncing = false;
        }
        updateGeometry();
    });
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            &ComposerTextEdit::restyle);
    restyle();
}

void ComposerTextEdit::setHint(const QString& hint)
{
    setPlaceholderText(hint);
}

int ComposerTextEdit::lineHeight() const
{
    return int(std::ceil(QFontMetricsF(font()).height()));
}

void ComposerTextEdit::setMaxGrowHeight(double height)
{
    m_maxHeight = height;
    updateGeometry();
}

int ComposerTextEdit::contentHeight() const
{
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    }
    const int cap = m_maxHeight > 0 ? std::max(lineHeight(), ZoomScope::pxi(this, m_maxHeight))
                                    : kMaxLines * lineHeight();
    return std::min(std::max(lines, 1) * lineHeight(), cap);
}

QSize ComposerTextEdit::sizeHint() const
{
    const QMargins m = contentsMargins();
    return {200, contentHeight() + m.top() + m.bottom() + 2};
}

QSize ComposerTextEdit::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    return {80, lineHeight() + m.top() + m.bottom() + 2};
}

void ComposerTextEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (carriesLocalFile(event->mimeData())) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void ComposerTextEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (carriesLocalFile(event->mimeData())) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dragMoveEvent(event);
}

void ComposerTextEdit::dropEvent(QDropEvent* event)
{
    if (carriesLocalFile(event->mimeData())) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dropEvent(event);
}

void ComposerTextEdit::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && m_enterSubmits && !(event->modifiers() & Qt::ShiftModifier)) {
        event->accept();
        Q_EMIT submitted();
        return;
    }
    if (enter) {
        // A plain line break (the toolkit's Shift+Enter would insert a line separator).
        event->accept();
        textCursor().insertText(QStringLiteral("\n"));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ComposerTextEdit::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    // A palette change from above is a new theme of the scope (the field's own setPalette in
    // restyle() also arrives here and is let through).
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ParentChange ||
        (event->type() == QEvent::PaletteChange && !s_restyling)) {
        restyle();
    }
}

void ComposerTextEdit::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    // Wrapping changes with the width, and so does the number of lines.
    updateGeometry();
}

void ComposerTextEdit::restyle()
{
    const QScopedValueRollback<bool> guard(s_restyling, true);
    QPalette palette = this->palette();
    const QColor text = isEnabled() ? AppTheme::txtPrimary(this) : AppTheme::txtTertiary(this);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Window, Qt::transparent);
        palette.setColor(group, QPalette::PlaceholderText, AppTheme::txtTertiary(this));
        palette.setColor(group, QPalette::Highlight,
                         AppTheme::withOpacity(AppTheme::tokens(this).accent, 0.3));
        palette.setColor(group, QPalette::HighlightedText, text);
    }
    setPalette(palette);
    viewport()->setPalette(palette);
    setFont(ZoomScope::font(this, AppTheme::bodyMedium));
    updateGeometry();
    update();
}
