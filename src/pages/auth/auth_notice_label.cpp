#include "pages/auth/auth_notice_label.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextOption>

#include <algorithm>
#include <cmath>

AuthNoticeLabel::AuthNoticeLabel(QWidget* parent)
    : QLabel(parent)
{
}

bool AuthNoticeLabel::isDocument() const
{
    return textFormat() == Qt::RichText ||
           (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
}

void AuthNoticeLabel::sync() const
{
    const Key key{text(),   textFormat(), font(),     contentsMargins(),
                  margin(), alignment(),  wordWrap(), minimumSize()};
    if (m_synced && m_key == key) {
        return;
    }
    m_synced = true;
    m_key = key;
    m_hint.reset();
    m_minimumHint.reset();
    m_heights.clear();
    // The settings the label gives its own document for rich text: its font, its alignment and
    // wrapping as the default text option, and no margin around the text.
    m_measure.setUndoRedoEnabled(false);
    m_measure.setDefaultFont(key.font);
    m_measure.setHtml(key.text);
    QTextOption option = m_measure.defaultTextOption();
    option.setAlignment(key.alignment);
    option.setWrapMode(key.wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    m_measure.setDefaultTextOption(option);
    QTextFrameFormat frame = m_measure.rootFrame()->frameFormat();
    frame.setMargin(0);
    m_measure.rootFrame()->setFrameFormat(frame);
}

QSize AuthNoticeLabel::sizeForWidth(int width) const
{
    if (minimumWidth() > 0) {
        width = std::max(width, minimumWidth());
    }
    const QMargins margins = m_key.margins;
    const int extra = 2 * m_key.margin;
    if (!m_key.wrap) {
        m_measure.setTextWidth(-1);
    } else if (width >= 0) {
        m_measure.setTextWidth(std::max(width - extra - margins.left() - margins.right(), 0));
    } else {
        m_measure.adjustSize();
    }
    const QSizeF text = m_measure.size();
    const QSize contents(int(std::ceil(text.width())) + extra,
                         int(std::ceil(text.height())) + extra);
    return (contents + QSize(margins.left() + margins.right(), margins.top() + margins.bottom()))
        .expandedTo(minimumSize());
}

QSize AuthNoticeLabel::sizeHint() const
{
    if (!isDocument()) {
        return QLabel::sizeHint();
    }
    sync();
    if (!m_hint) {
        m_hint = sizeForWidth(-1);
    }
    return *m_hint;
}

QSize AuthNoticeLabel::minimumSizeHint() const
{
    if (!isDocument()) {
        return QLabel::minimumSizeHint();
    }
    sync();
    if (!m_minimumHint) {
        const QSize hint = sizeHint();
        // As high as one line at most, as wide as the widest word.
        QSize minimum(sizeForWidth(0).width(), sizeForWidth(QWIDGETSIZE_MAX).height());
        minimum.setHeight(std::min(minimum.height(), hint.height()));
        m_minimumHint = minimum;
    }
    return *m_minimumHint;
}

int AuthNoticeLabel::heightForWidth(int width) const
{
    if (!isDocument()) {
        return QLabel::heightForWidth(width);
    }
    sync();
    for (const auto& [knownWidth, height] : std::as_const(m_heights)) {
        if (knownWidth == width) {
            return height;
        }
    }
    const int height = sizeForWidth(width).height();
    if (m_heights.size() == kKeptWidths) {
        m_heights.removeFirst();
    }
    m_heights.append({width, height});
    return height;
}
