#include "widgets/reasoning_digest_block.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "widgets/reasoning_status_glyph.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QFont monospace(double pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(qRound(pixelSize));
    return font;
}

// A digest text the user can select and copy, in a box that scrolls past 90 pixels.
QPlainTextEdit* digestBox(const QString& text, const QString& label)
{
    auto* box = new QPlainTextEdit(text);
    ThemedScrollBar::install(box);
    box->setReadOnly(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setFrameShape(QFrame::NoFrame);
    box->setFont(monospace(11));
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setAccessibleName(label);
    box->viewport()->setAutoFillBackground(false);
    box->document()->setDocumentMargin(0);
    const QFontMetrics metrics(box->font());
    const int lines = qMax(1, static_cast<int>(box->document()->lineCount()));
    const int wanted = lines * metrics.lineSpacing() + 4;
    box->setFixedHeight(qMin(wanted, static_cast<int>(ReasoningDigestBlock::kMaxLineBoxHeight)));
    box->setVerticalScrollBarPolicy(wanted > ReasoningDigestBlock::kMaxLineBoxHeight
                                        ? Qt::ScrollBarAsNeeded
                                        : Qt::ScrollBarAlwaysOff);
    return box;
}

class SourceLineText final : public QWidget {
public:
    SourceLineText(QString text, bool failed)
        : m_text(std::move(text))
        , m_failed(failed)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(m_text);
        setMinimumWidth(0);
        setFixedHeight(QFontMetrics(monospace(11)).height() + 2);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFont font = monospace(11);
        painter.setFont(font);
        painter.setPen(m_failed ? AppTheme::withOpacity(AppTheme::txtMuted(this), 0.6)
                                : AppTheme::warmTextBodyClr(this));
        const QString shown = QFontMetrics(font).elidedText(m_text, Qt::ElideRight, width());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

private:
    QString m_text;
    bool m_failed;
};

} // namespace

ReasoningDigestBlock::ReasoningDigestBlock(bool settled, const ThinkingStep& step, QWidget* parent)
    : QWidget(parent)
    , m_digest(ReasoningDigest::digestOf(step))
{
    auto* column = new QVBoxLayout(this);
    if (m_digest.isEmpty()) {
        column->setContentsMargins(0, 0, 0, 0);
        setFixedHeight(0);
        return;
    }
    // 6 below the row, then 8 of padding inside the box.
    column->setContentsMargins(8, 6 + 8, 8, 8);
    column->setSpacing(0);
    bool first = true;
    const auto gap = [&](int pixels) {
        if (!first) {
            column->addSpacing(pixels);
        }
        first = false;
    };
    for (const ReasoningDigest::DigestLine& line : m_digest.lines) {
        gap(6);
        column->addWidget(new StyledTextLabel(
            line.label.toUpper(), TextStyles::badgeLabel.withWeight(600).withHeight(1.3),
            [](const QWidget* w) { return AppTheme::withOpacity(AppTheme::txtMuted(w), 0.7); }));
        column->addSpacing(2);
        QPlainTextEdit* box = digestBox(line.text, line.label);
        m_boxes.append(box);
        column->addWidget(box);
    }
    if (m_digest.took) {
        gap(6);
        column->addWidget(
            new StyledTextLabel(*m_digest.took, AppTheme::caption.withSize(11),
                                [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
    }
    for (const ReasoningDigest::SourceLine& source : m_digest.sources) {
        gap(4);
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        auto* glyphBox = new QWidget;
        glyphBox->setFixedSize(12, 12);
        auto* glyphLayout = new QVBoxLayout(glyphBox);
        glyphLayout->setContentsMargins(0, 0, 0, 0);
        glyphLayout->addWidget(new ReasoningStatusGlyph(source.status, settled), 0,
                               Qt::AlignCenter);
        layout->addWidget(glyphBox, 0, Qt::AlignVCenter);
        layout->addWidget(new SourceLineText(source.text, source.failed), 1);
        column->addWidget(row);
    }
}

void ReasoningDigestBlock::paintEvent(QPaintEvent*)
{
    if (m_digest.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::withOpacity(AppTheme::warmSurfaceMutedClr(this),
                                           0.6 * AppTheme::warmSurfaceMutedClr(this).alphaF()));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 6, 0, 0), 6, 6);
}

void ReasoningDigestBlock::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshColours();
}

void ReasoningDigestBlock::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        refreshColours();
    }
}

void ReasoningDigestBlock::refreshColours()
{
    const QString sheet = QStringLiteral("QPlainTextEdit { background: transparent; color: %1; }")
                              .arg(AppTheme::warmTextBodyClr(this).name(QColor::HexArgb));
    for (QPlainTextEdit* box : m_boxes) {
        box->setStyleSheet(sheet);
    }
}
