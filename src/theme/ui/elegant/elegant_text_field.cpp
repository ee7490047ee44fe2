#include "theme/ui/elegant/elegant_text_field.h"

#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/ui/motion_curves.h"
#include "theme/zoom_scope.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The field's record; colours are read from the theme around the field at paint time.
const TextFieldStyle& textFieldStyle()
{
    return TextFieldStyles::standard;
}

QColor textFieldColor(const QWidget* context, ColorRole role)
{
    return roleColor(AppTheme::tokens(context), role);
}

// Hides the toolkit's caret so the field can paint its own in the accent.
class CaretlessStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        if (metric == PM_TextCursorWidth) {
            return 0;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* caretlessStyle()
{
    static QPointer<CaretlessStyle> style;
    if (!style) {
        style = new CaretlessStyle;
        style->setParent(qApp);
    }
    return style;
}

// The blinking accent caret shared by both editors.
class Caret final {
public:
    // Drawn on `owner`; blinks while `focusOwner` (the owner when none) has the focus.
    explicit Caret(QWidget* owner, QWidget* focusOwner = nullptr)
        : m_owner(owner)
        , m_focusOwner(focusOwner ? focusOwner : owner)
    {
        m_timer.setInterval(std::max(250, QApplication::cursorFlashTime() / 2));
        QObject::connect(&m_timer, &QTimer::timeout, owner, [this] {
            m_on = !m_on;
            m_owner->update();
        });
        // The flash time changes when the caret rests (0: steady) and wakes again.
        QObject::connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, owner,
                         [this](int flashTime) {
                             m_timer.setInterval(std::max(250, flashTime / 2));
                             restart(m_focusOwner->hasFocus());
                             m_owner->update();
                         });
    }
    void restart(bool focused)
    {
        m_on = true;
        if (focused && QApplication::cursorFlashTime() > 0) {
            m_timer.start();
        } else {
            m_timer.stop();
        }
    }
    void paint(QPainter& p, const QRect& cursor, bool show) const
    {
        if (!show || !m_on) {
            return;
        }
        const double w = ZoomScope::px(m_owner, 1.5);
        p.fillRect(QRectF(cursor.center().x() - w / 2 + 0.5, cursor.top(), w, cursor.height()),
                   textFieldColor(m_owner, textFieldStyle().caret));
    }

private:
    QWidget* m_owner;
    QWidget* m_focusOwner;
    QTimer m_timer;
    bool m_on = true;
};

class FieldLineEdit final : public QLineEdit {
public:
    explicit FieldLineEdit(QWidget* parent)
        : QLineEdit(parent)
        , m_caret(this)
    {
        setStyle(caretlessStyle());
        setFrame(false);
        setAttribute(Qt::WA_MacShowFocusRect, false);
        connect(this, &QLineEdit::cursorPositionChanged, this,
                [this] { m_caret.restart(hasFocus()); });
        connect(this, &QLineEdit::textChanged, this, [this] { m_caret.restart(hasFocus()); });
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLineEdit::paintEvent(event);
        QPainter p(this);
        m_caret.paint(p, cursorRect(), hasFocus() && !hasSelectedText() && !isReadOnly());
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        m_caret.restart(true);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        m_caret.restart(false);
    }

private:
    Caret m_caret;
};

class FieldPlainEdit final : public QPlainTextEdit {
public:
    explicit FieldPlainEdit(QWidget* parent)
        : QPlainTextEdit(parent)
        , m_caret(viewport(), this)
    {
        setFrameShape(QFrame::NoFrame);
        setCursorWidth(0);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        document()->setDocumentMargin(0);
        viewport()->setAutoFillBackground(false);
        connect(this, &QPlainTextEdit::cursorPositionChanged, this,
                [this] { m_caret.restart(hasFocus()); });
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPlainTextEdit::paintEvent(event);
        QPainter p(viewport());
        m_caret.paint(p, cursorRect(), hasFocus() && !textCursor().hasSelection() && !isReadOnly());
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QPlainTextEdit::focusInEvent(event);
        m_caret.restart(true);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QPlainTextEdit::focusOutEvent(event);
        m_caret.restart(false);
    }

private:
    Caret m_caret;
};

Qt::InputMethodHints hintsFor(ElegantTextField::KeyboardType type,
                              ElegantTextField::Capitalization capitalization)
{
    Qt::InputMethodHints hints;
    switch (type) {
    case ElegantTextField::KeyboardType::number:
        hints |= Qt::ImhFormattedNumbersOnly;
        break;
    case ElegantTextField::KeyboardType::phone:
        hints |= Qt::ImhDialableCharactersOnly;
        break;
    case ElegantTextField::KeyboardType::emailAddress:
        hints |= Qt::ImhEmailCharactersOnly;
        break;
    case ElegantTextField::KeyboardType::text:
    case ElegantTextField::KeyboardType::multiline:
        break;
    }
    if (capitalization == ElegantTextField::Capitalization::none) {
        hints |= Qt::ImhNoAutoUppercase;
    }
    return hints;
}
} // namespace

ElegantTextField::ElegantTextField(QWidget* parent)
    : QWidget(parent)
    , m_labelAnimation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("ElegantTextField"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    m_labelAnimation->setDuration(kLabelMs);
    m_labelAnimation->setEasingCurve(easeOutCurve());
    connect(m_labelAnimation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            &ElegantTextField::restyle);
    rebuildEditor();
}

bool ElegantTextField::isMultiline() const
{
    return m_keyboard == KeyboardType::multiline || !m_maxLines || *m_maxLines > 1;
}

QWidget* ElegantTextField::editor() const
{
    return m_line ? static_cast<QWidget*>(m_line) : static_cast<QWidget*>(m_plain);
}

QString ElegantTextField::text() const
{
    return m_line ? m_line->text() : m_plain->toPlainText();
}

void ElegantTextField::setText(const QString& text)
{
    if (text == this->text()) {
        return;
    }
    m_applyingEdit = true;
    if (m_line) {
        m_line->setText(text);
    } else {
        m_plain->setPlainText(text);
    }
    m_applyingEdit = false;
    m_lastText = text;
    relayout();
    animateLabel();
    updateHint();
    update();
}

void ElegantTextField::rebuildEditor()
{
    const QString current = m_line || m_plain ? text() : QString();
    const bool hadFocus = editor() && editor()->hasFocus();
    delete m_line;
    delete m_plain;
    m_line = nullptr;
    m_plain = nullptr;
    // The editor inherits the field's font while it is built: what it sizes then (its clear
    // button among them) is sized in the font it will show.
    setFont(ZoomScope::font(this, AppTheme::bodyMedium));
    QWidget* widget = nullptr;
    if (isMultiline()) {
        m_plain = new FieldPlainEdit(this);
        m_plain->setPlainText(current);
        m_plain->setTabChangesFocus(true);
        connect(m_plain, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_applyingEdit) {
                onUserEdit();
            }
        });
        widget = m_plain;
    } else {
        m_line = new FieldLineEdit(this);
        m_line->setText(current);
        if (m_maxLength) {
            m_line->setMaxLength(*m_maxLength);
        }
        connect(m_line, &QLineEdit::textEdited, this, [this] { onUserEdit(); });
        connect(m_line, &QLineEdit::returnPressed, this, [this] { Q_EMIT submitted(text()); });
        widget = m_line;
    }
    m_lastText = current;
    widget->installEventFilter(this);
    widget->setInputMethodHints(hintsFor(m_keyboard, m_capitalization));
    widget->setAccessibleName(m_label.isEmpty() ? m_hint : m_label);
    setFocusProxy(widget);
    if (m_line) {
        m_line->setReadOnly(m_readOnly);
    } else {
        m_plain->setReadOnly(m_readOnly);
    }
    widget->show();
    if (hadFocus) {
        widget->setFocus();
    }
    restyle();
    updateHint();
    relayout();
    updateGeometry();
}

void ElegantTextField::restyle()
{
    QWidget* widget = editor();
    if (!widget) {
        return;
    }
    m_styledTokens = qHash(AppTheme::tokens(this));
    const TextFieldStyle& style = textFieldStyle();
    QPalette palette = widget->palette();
    const QColor textColour = textFieldColor(this, isEnabled() ? style.text : style.disabledText);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, textColour);
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Window, Qt::transparent);
        palette.setColor(group, QPalette::PlaceholderText, textFieldColor(this, style.placeholder));
        palette.setColor(
            group, QPalette::Highlight,
            AppTheme::withOpacity(textFieldColor(this, style.caret), style.selectionOpacity));
        palette.setColor(group, QPalette::HighlightedText, textColour);
    }
    widget->setPalette(palette);
    widget->setFont(ZoomScope::font(this, AppTheme::bodyMedium));
    if (m_plain) {
        m_plain->viewport()->setPalette(palette);
    }
    update();
}

void ElegantTextField::setLabelText(const QString& text)
{
    m_label = text;
    editor()->setAccessibleName(m_label.isEmpty() ? m_hint : m_label);
    m_labelAnimation->stop();
    updateHint();
    relayout();
    updateGeometry();
    update();
}

void ElegantTextField::setHintText(const QString& text)
{
    m_hint = text;
    editor()->setAccessibleName(m_label.isEmpty() ? m_hint : m_label);
    updateHint();
}

void ElegantTextField::setHelperText(const QString& text)
{
    m_helper = text;
    updateGeometry();
    update();
}

void ElegantTextField::setErrorText(const QString& text)
{
    m_error = text;
    updateGeometry();
    update();
}

void ElegantTextField::setSuffix(QWidget* suffix)
{
    if (suffix == m_suffix) {
        return;
    }
    delete m_suffix;
    m_suffix = suffix;
    if (suffix) {
        suffix->setParent(this);
        suffix->show();
    }
    relayout();
}

void ElegantTextField::setPrefix(QWidget* prefix)
{
    if (prefix == m_prefix) {
        return;
    }
    delete m_prefix;
    m_prefix = prefix;
    if (prefix) {
        prefix->setParent(this);
        prefix->show();
    }
    relayout();
    update();
}

double ElegantTextField::textLeft() const
{
    const double padH = ZoomScope::px(this, kPadH);
    return m_prefix ? padH + m_prefix->sizeHint().width() + ZoomScope::px(this, kAffixGap) : padH;
}

void ElegantTextField::setMaxLines(std::optional<int> lines)
{
    const bool wasMultiline = isMultiline();
    m_maxLines = lines;
    if (wasMultiline != isMultiline()) {
        rebuildEditor();
    }
    relayout();
    updateGeometry();
}

void ElegantTextField::setMinLines(std::optional<int> lines)
{
    m_minLines = lines;
    relayout();
    updateGeometry();
}

void ElegantTextField::setMaxLength(std::optional<int> length)
{
    m_maxLength = length;
    if (m_line) {
        m_line->setMaxLength(length ? *length : 32767);
    } else if (length && text().size() > *length) {
        setText(text().left(*length));
    }
    updateGeometry();
    update();
}

void ElegantTextField::setKeyboardType(KeyboardType type)
{
    const bool wasMultiline = isMultiline();
    m_keyboard = type;
    if (wasMultiline != isMultiline()) {
        rebuildEditor();
    } else {
        editor()->setInputMethodHints(hintsFor(m_keyboard, m_capitalization));
    }
}

void ElegantTextField::setTextInputAction(InputAction action)
{
    m_action = action;
}

void ElegantTextField::setTextCapitalization(Capitalization capitalization)
{
    m_capitalization = capitalization;
    editor()->setInputMethodHints(hintsFor(m_keyboard, m_capitalization));
}

void ElegantTextField::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (m_line) {
        m_line->setReadOnly(readOnly);
    } else {
        m_plain->setReadOnly(readOnly);
    }
}

void ElegantTextField::setInputFormatters(QList<InputFormatter> formatters)
{
    m_formatters = std::move(formatters);
}

void ElegantTextField::setValidator(Validator validator)
{
    m_validator = std::move(validator);
    updateGeometry();
}

bool ElegantTextField::validate()
{
    m_validationError = m_validator ? m_validator(text()) : QString();
    updateGeometry();
    update();
    return m_validationError.isEmpty();
}

QString ElegantTextField::shownError() const
{
    return m_validationError.isEmpty() ? m_error : m_validationError;
}

void ElegantTextField::onUserEdit()
{
    QString edited = text();
    for (const InputFormatter& formatter : std::as_const(m_formatters)) {
        if (formatter) {
            edited = formatter(m_lastText, edited);
        }
    }
    if (!m_line && m_maxLength && edited.size() > *m_maxLength) {
        edited = edited.left(*m_maxLength);
    }
    if (edited != text()) {
        m_applyingEdit = true;
        if (m_line) {
            const int fromEnd = int(m_line->text().size()) - m_line->cursorPosition();
            m_line->setText(edited);
            m_line->setCursorPosition(std::max(0, int(edited.size()) - fromEnd));
        } else {
            QTextCursor cursor = m_plain->textCursor();
            const int fromEnd = int(m_plain->toPlainText().size()) - cursor.position();
            m_plain->setPlainText(edited);
            cursor = m_plain->textCursor();
            cursor.setPosition(std::max(0, int(edited.size()) - fromEnd));
            m_plain->setTextCursor(cursor);
        }
        m_applyingEdit = false;
    }
    if (edited == m_lastText) {
        return;
    }
    m_lastText = edited;
    // An error speaks of the text it was given: the user's edit answers it, so it goes with the
    // edit. A form that checks while typing sets it again from textEdited().
    const bool hadError = !shownError().isEmpty();
    m_validationError.clear();
    m_error.clear();
    if (hadError) {
        updateGeometry();
    }
    relayout();
    animateLabel();
    updateHint();
    update();
    Q_EMIT textEdited(edited);
}

bool ElegantTextField::labelFloats() const
{
    return !m_label.isEmpty() && (!text().isEmpty() || (editor() && editor()->hasFocus()));
}

double ElegantTextField::labelProgress() const
{
    if (m_labelAnimation->state() == QAbstractAnimation::Running) {
        return m_labelAnimation->currentValue().toDouble();
    }
    return labelFloats() ? 1.0 : 0.0;
}

void ElegantTextField::animateLabel()
{
    if (m_label.isEmpty()) {
        return;
    }
    const double target = labelFloats() ? 1.0 : 0.0;
    const double from = labelProgress();
    if (m_labelAnimation->state() != QAbstractAnimation::Running && from == target) {
        return;
    }
    if (m_labelAnimation->state() == QAbstractAnimation::Running &&
        m_labelAnimation->endValue().toDouble() == target) {
        return;
    }
    m_labelAnimation->stop();
    if (!isVisible()) {
        update();
        return;
    }
    m_labelAnimation->setStartValue(from);
    m_labelAnimation->setEndValue(target);
    m_labelAnimation->start();
}

void ElegantTextField::updateHint()
{
    // With a label, the hint shows only while the label floats (the label takes its place).
    const bool show = m_label.isEmpty() || (editor() && editor()->hasFocus());
    const QString hint = show ? m_hint : QString();
    if (m_line) {
        m_line->setPlaceholderText(hint);
    } else if (m_plain) {
        m_plain->setPlaceholderText(hint);
    }
}

double ElegantTextField::topInset() const
{
    if (m_label.isEmpty()) {
        return 0;
    }
    return std::ceil(AppTheme::labelMedium.lineHeight(ZoomScope::of(this)) * kFloatingScale / 2);
}

int ElegantTextField::visibleLines() const
{
    if (!m_plain) {
        return 1;
    }
    // The editor's own layout (wrapped at its width); a block not laid out yet counts as one.
    int content = 0;
    for (QTextBlock block = m_plain->document()->begin(); block.isValid(); block = block.next()) {
        content += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    }
    content = std::max(1, content);
    const int most = m_maxLines ? std::max(1, *m_maxLines) : std::numeric_limits<int>::max();
    const int fewest = m_minLines ? std::max(1, *m_minLines) : (m_maxLines ? most : 1);
    return std::clamp(content, std::min(fewest, most), most);
}

double ElegantTextField::frameHeight() const
{
    const double scale = ZoomScope::of(this);
    const double line = m_plain ? QFontMetricsF(m_plain->font()).lineSpacing()
                                : AppTheme::bodyMedium.lineHeight(scale);
    return 2 * ZoomScope::px(this, kPadV) +
           std::max(AppTheme::bodyMedium.lineHeight(scale), visibleLines() * line);
}

QRectF ElegantTextField::frameRect() const
{
    return {0, topInset(), double(width()), frameHeight()};
}

bool ElegantTextField::hasSubtext() const
{
    // A field that checks its text keeps the line its error takes, shown or not: the controls
    // below it stay where they are when a check fails or the error goes.
    return !shownError().isEmpty() || !m_helper.isEmpty() || m_maxLength.has_value() ||
           static_cast<bool>(m_validator);
}

QSize ElegantTextField::sizeHint() const
{
    double h = topInset() + frameHeight();
    if (hasSubtext()) {
        h +=
            ZoomScope::px(this, kSubtextGap) + AppTheme::labelSmall.lineHeight(ZoomScope::of(this));
    }
    return {ZoomScope::pxi(this, 240), int(std::ceil(h))};
}

QSize ElegantTextField::minimumSizeHint() const
{
    return {ZoomScope::pxi(this, 80), sizeHint().height()};
}

void ElegantTextField::relayout()
{
    QWidget* widget = editor();
    if (!widget) {
        return;
    }
    const QRectF frame = frameRect();
    const double padH = ZoomScope::px(this, kPadH);
    const double padV = ZoomScope::px(this, kPadV);
    double right = frame.right() - padH;
    const double lineTop = frame.top() + padV;
    const double lineHeight = AppTheme::bodyMedium.lineHeight(ZoomScope::of(this));
    // Affixes sit on the first line's centre (the frame's centre when multi-line).
    const auto affixTop = [&](const QSize& hint) {
        return m_plain ? frame.center().y() - hint.height() / 2.0
                       : lineTop + (lineHeight - hint.height()) / 2;
    };
    if (m_suffix) {
        const QSize hint = m_suffix->sizeHint();
        m_suffix->setGeometry(
            QRectF(right - hint.width(), affixTop(hint), hint.width(), hint.height())
                .toAlignedRect());
        right -= hint.width() + ZoomScope::px(this, kAffixGap);
    }
    if (m_prefix) {
        const QSize hint = m_prefix->sizeHint();
        m_prefix->setGeometry(
            QRectF(frame.left() + padH, affixTop(hint), hint.width(), hint.height())
                .toAlignedRect());
    }
    const double left = frame.left() + textLeft();
    const QRectF area(left, lineTop, std::max(0.0, right - left), frame.height() - 2 * padV);
    widget->setGeometry(area.toAlignedRect());
    const int before = height();
    updateGeometry();
    if (m_plain && before != sizeHint().height()) {
        // The line count depends on the width just set.
        QTimer::singleShot(0, this, [this] { updateGeometry(); });
    }
}

void ElegantTextField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ElegantTextField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_autofocus && !m_autofocused) {
        m_autofocused = true;
        editor()->setFocus(Qt::OtherFocusReason);
    }
}

void ElegantTextField::mousePressEvent(QMouseEvent* event)
{
    // A press on the padding focuses the text.
    if (isEnabled()) {
        editor()->setFocus(Qt::MouseFocusReason);
    }
    QWidget::mousePressEvent(event);
}

void ElegantTextField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        restyle();
    } else if (event->type() == QEvent::FontChange) {
        restyle();
        relayout();
        updateGeometry();
    }
}

bool ElegantTextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor()) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            QTimer::singleShot(0, this, [this] {
                animateLabel();
                updateHint();
                update();
            });
            break;
        case QEvent::KeyPress:
            if (m_plain) {
                const auto* key = static_cast<QKeyEvent*>(event);
                if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                    m_action != InputAction::none) {
                    Q_EMIT submitted(text());
                    return true;
                }
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

ElegantTextField::Border ElegantTextField::border() const
{
    // An error wins over everything, the disabled look over the focus.
    const TextFieldStyle& style = textFieldStyle();
    if (!shownError().isEmpty()) {
        return {textFieldColor(this, style.error), style.activeBorderWidth};
    }
    if (!isEnabled()) {
        return {
            AppTheme::withOpacity(textFieldColor(this, style.border), style.disabledBorderOpacity),
            style.disabledBorderWidth};
    }
    if (editor() && editor()->hasFocus()) {
        return {textFieldColor(this, style.focusBorder), style.activeBorderWidth};
    }
    return {textFieldColor(this, style.border), style.borderWidth};
}

void ElegantTextField::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    if (qHash(AppTheme::tokens(this)) != m_styledTokens) {
        restyle();
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = ZoomScope::of(this);
    const QRectF frame = frameRect();
    const double radius = ZoomScope::px(this, kRadius);
    const QString error = shownError();

    const Border state = this->border();
    const QColor border = state.color;
    const double borderWidth = ZoomScope::px(this, state.width);

    QPainterPath fill;
    fill.addRoundedRect(frame, radius, radius);
    p.fillPath(fill, textFieldColor(this, textFieldStyle().fill));

    // The floating label: from resting on the first line (progress 0) to centred on the top
    // border at 0.75 of its size (progress 1), with a gap cut into the border around it.
    const double progress = labelProgress();
    QRectF gap;
    QFont labelFont;
    QPointF labelAt;
    if (!m_label.isEmpty()) {
        labelFont = ZoomScope::font(this, AppTheme::labelMedium);
        const QFontMetricsF metrics(labelFont);
        const double size = 1.0 - (1.0 - kFloatingScale) * progress;
        const double padH = ZoomScope::px(this, kPadH);
        const double padV = ZoomScope::px(this, kPadV);
        const double restCentre = frame.top() + padV + AppTheme::bodyMedium.lineHeight(scale) / 2;
        const double centre = restCentre + (frame.top() - restCentre) * progress;
        const double w = metrics.horizontalAdvance(m_label) * size;
        // Resting, the label starts where the text does; floating, at the padding.
        labelAt = QPointF(textLeft() + (padH - textLeft()) * progress, centre);
        if (progress > 0) {
            const double pad = ZoomScope::px(this, 4) * progress;
            gap = QRectF(padH - pad, frame.top() - borderWidth * 2, w + 2 * pad, borderWidth * 4);
        }
    }

    p.save();
    if (!gap.isEmpty()) {
        QPainterPath clip;
        clip.addRect(QRectF(rect()).adjusted(-2, -2, 2, 2));
        QPainterPath hole;
        hole.addRect(gap);
        p.setClipPath(clip.subtracted(hole));
    }
    p.setPen(QPen(border, borderWidth));
    p.setBrush(Qt::NoBrush);
    const double inset = borderWidth / 2;
    p.drawRoundedRect(frame.adjusted(inset, inset, -inset, -inset), radius, radius);
    p.restore();

    if (!m_label.isEmpty()) {
        const double size = 1.0 - (1.0 - kFloatingScale) * progress;
        const QColor resting = textFieldColor(this, textFieldStyle().label);
        const QColor floating = textFieldColor(this, textFieldStyle().floatingLabel);
        p.save();
        p.translate(labelAt);
        p.scale(size, size);
        p.setFont(labelFont);
        QColor colour = progress >= 1 ? floating : resting;
        if (progress > 0 && progress < 1) {
            colour = QColor::fromRgbF(
                resting.redF() + (floating.redF() - resting.redF()) * progress,
                resting.greenF() + (floating.greenF() - resting.greenF()) * progress,
                resting.blueF() + (floating.blueF() - resting.blueF()) * progress);
        }
        if (!isEnabled()) {
            colour = textFieldColor(this, textFieldStyle().disabledText);
        }
        p.setPen(colour);
        const QFontMetricsF metrics(labelFont);
        p.drawText(QPointF(0, (metrics.ascent() - metrics.descent()) / 2), m_label);
        p.restore();
    }

    if (hasSubtext()) {
        const QFont font = ZoomScope::font(this, AppTheme::labelSmall);
        const double padH = ZoomScope::px(this, kPadH);
        const QRectF line(padH, frame.bottom() + ZoomScope::px(this, kSubtextGap),
                          std::max(0.0, width() - 2 * padH),
                          AppTheme::labelSmall.lineHeight(scale));
        p.setFont(font);
        QRectF textArea = line;
        if (m_maxLength) {
            const QString counter = QStringLiteral("%1/%2").arg(text().size()).arg(*m_maxLength);
            p.setPen(textFieldColor(this, textFieldStyle().helper));
            p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, counter);
            textArea.setRight(line.right() - QFontMetricsF(font).horizontalAdvance(counter) -
                              ZoomScope::px(this, 12));
        }
        const QString shown = error.isEmpty() ? m_helper : error;
        p.setPen(textFieldColor(this, error.isEmpty() ? textFieldStyle().helper
                                                      : textFieldStyle().error));
        p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(font).elidedText(shown, Qt::ElideRight, textArea.width()));
    }
}
