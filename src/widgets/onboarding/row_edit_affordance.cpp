#include "widgets/onboarding/row_edit_affordance.h"

#include "state/onboarding/row_patch_requests.h"
#include "theme/app_icons.h"
#include "theme/motion.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"

#include <QEnterEvent>
#include <algorithm>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;

StyledTextLabel* rowEditText(const QString& text, const TextStyle& style,
                             StyledTextLabel::ColorSource color)
{
    auto* label = new StyledTextLabel(text, style, std::move(color));
    label->setWordWrap(true);
    return label;
}

// The row before the change: one line in the tertiary text colour, struck through.
class RowEditStruckLine final : public StyledTextLabel {
public:
    explicit RowEditStruckLine(const QString& text)
        : StyledTextLabel(text, TextStyles::cardText,
                          [](const QWidget* w) { return AppTheme::txtTertiary(w); })
    {
        setWordWrap(false);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        StyledTextLabel::paintEvent(event);
        QPainter painter(this);
        painter.setPen(QPen(textColor(), 1));
        const QFontMetrics metrics(font());
        const int width = std::min(width_(), metrics.horizontalAdvance(text()));
        const int y = height() / 2;
        painter.drawLine(0, y, width, y);
    }

private:
    [[nodiscard]] int width_() const { return QWidget::width(); }
};

QString rowEditNonEmptyText(const Json& row, const char* key)
{
    const auto it = row.find(key);
    if (it == row.end() || !it->is_string()) {
        return {};
    }
    return QString::fromStdString(it->get<std::string>());
}

QString rowEditJoinedTexts(const Json& row, const char* key, const QString& separator)
{
    const auto it = row.find(key);
    if (it == row.end() || !it->is_array() || it->empty()) {
        return {};
    }
    QStringList parts;
    for (const Json& item : *it) {
        if (item.is_string()) {
            parts.append(QString::fromStdString(item.get<std::string>()));
        }
    }
    return parts.join(separator);
}

// "line + glue + extra", or the extra alone when the line is empty.
QString rowEditAppend(const QString& line, const QString& glue, const QString& extra)
{
    return line.isEmpty() ? extra : line + glue + extra;
}

} // namespace

RowEditAffordance::RowEditAffordance(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("RowEditAffordance"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(qRound(ZoomScope::px(this, 8)));

    auto* line = new QWidget;
    auto* lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lineLayout->setSpacing(qRound(ZoomScope::px(this, 6)));
    m_line = lineLayout;
    m_child = m_params.child ? m_params.child : new QWidget;
    lineLayout->addWidget(m_child, 1);
    if (!isLocked()) {
        m_glyph =
            new TopBarIconButton(AppIcons::pencil, QStringLiteral("Edit this row"), this, [this] {
                if (m_panelOpen) {
                    dismissPanel();
                } else {
                    openPanel();
                }
            });
        m_glyph->setIconColor([](const QWidget* w) { return AppTheme::txtTertiary(w); });
        m_glyphEffect = new QGraphicsOpacityEffect(m_glyph);
        m_glyphEffect->setOpacity(glyphOpacity());
        m_glyph->setGraphicsEffect(m_glyphEffect);
        m_glyphFade = new QPropertyAnimation(m_glyphEffect, "opacity", m_glyph);
        lineLayout->addWidget(m_glyph, 0, Qt::AlignTop);
    }
    m_column->addWidget(line);
    refreshGlyph();
}

RowEditAffordance::~RowEditAffordance() = default;

void RowEditAffordance::setChild(QWidget* child)
{
    if (!child) {
        return;
    }
    if (m_child) {
        m_line->removeWidget(m_child);
        m_child->hide();
        m_child->deleteLater();
    }
    m_child = child;
    m_line->insertWidget(0, m_child, 1);
}

bool RowEditAffordance::isPersistedSurface(const QString& surface)
{
    return surface == QLatin1String(kSurfacePlanSheet) ||
           surface == QLatin1String(kSurfaceDecisionRule);
}

ElegantTextField* RowEditAffordance::instructionField() const
{
    return m_field.data();
}

bool RowEditAffordance::isLocked() const
{
    return m_params.locked || !m_params.patches || RowPatchRequests::isLocked();
}

double RowEditAffordance::glyphOpacity() const
{
    if (isLocked()) {
        return 0;
    }
    if (m_panelOpen || m_hovering || (m_glyph && m_glyph->hasFocus())) {
        return 1;
    }
    return 0;
}

double RowEditAffordance::shownGlyphOpacity() const
{
    return m_glyphEffect ? m_glyphEffect->opacity() : 0.0;
}

void RowEditAffordance::refreshGlyph()
{
    // The glyph comes and goes over 150 ms.
    if (m_glyphEffect && m_glyphFade) {
        const double target = glyphOpacity();
        if (target != m_glyphEffect->opacity() ||
            m_glyphFade->state() == QAbstractAnimation::Running) {
            Motion::run(m_glyphFade, m_glyphEffect->opacity(), target, kGlyphFadeMs,
                        QEasingCurve::Linear);
        }
    }
}

void RowEditAffordance::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_hovering = true;
    refreshGlyph();
}

void RowEditAffordance::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hovering = false;
    refreshGlyph();
}

QString RowEditAffordance::cadencePhrase(const Json& minutes)
{
    if (!minutes.is_number_integer()) {
        return {};
    }
    const qint64 value = minutes.get<qint64>();
    if (value <= 0) {
        return {};
    }
    constexpr qint64 kWeek = 10080;
    constexpr qint64 kDay = 1440;
    constexpr qint64 kHour = 60;
    if (value % kWeek == 0) {
        const qint64 n = value / kWeek;
        return n == 1 ? QStringLiteral("weekly") : QStringLiteral("every %1 weeks").arg(n);
    }
    if (value % kDay == 0) {
        const qint64 n = value / kDay;
        return n == 1 ? QStringLiteral("daily") : QStringLiteral("every %1 days").arg(n);
    }
    if (value % kHour == 0) {
        const qint64 n = value / kHour;
        return n == 1 ? QStringLiteral("every hour") : QStringLiteral("every %1 hours").arg(n);
    }
    return QStringLiteral("every %1 minutes").arg(value);
}

QString RowEditAffordance::rowLine(const Json& row)
{
    if (!row.is_object()) {
        return {};
    }
    QStringList parts;
    const QString label = rowEditNonEmptyText(row, "label");
    if (!label.isEmpty()) {
        parts.append(label);
    }
    const auto value = row.find("value");
    if (value != row.end() && !value->is_null()) {
        const QString text = JsonRead::boundedTextForm(*value).value_or(QString());
        if (!text.isEmpty()) {
            parts.append(text);
        }
    }
    for (const char* key : {"identifier", "condition", "text"}) {
        if (!parts.isEmpty()) {
            break;
        }
        const QString text = rowEditNonEmptyText(row, key);
        if (!text.isEmpty()) {
            parts.append(text);
        }
    }
    QString line = parts.join(QStringLiteral(": "));
    const QString importance = row.contains("matters") ? rowEditNonEmptyText(row, "matters")
                                                       : rowEditNonEmptyText(row, "severity");
    if (!importance.isEmpty()) {
        line = line.isEmpty() ? importance : line + QStringLiteral(" (") + importance + u')';
    }
    const QString streams = rowEditJoinedTexts(row, "streams", QStringLiteral(", "));
    if (!streams.isEmpty()) {
        line = rowEditAppend(line, QStringLiteral(", "), streams);
    }
    const QString actions = rowEditJoinedTexts(row, "actions", QStringLiteral("; "));
    if (!actions.isEmpty()) {
        line = rowEditAppend(line, QStringLiteral(": "), actions);
    }
    const auto cadence = row.find("cadenceMinutes");
    const QString phrase = cadence == row.end() ? QString() : cadencePhrase(*cadence);
    if (phrase.isEmpty()) {
        return line;
    }
    return line.isEmpty() ? phrase : line + QStringLiteral(", checked ") + phrase;
}

void RowEditAffordance::openPanel()
{
    if (isLocked()) {
        return;
    }
    m_panelOpen = true;
    m_patchResult.reset();
    m_patchError.reset();
    m_instruction.clear();
    rebuildPanel();
    refreshGlyph();
    if (m_field && m_field->editor()) {
        m_field->editor()->setFocus(Qt::OtherFocusReason);
    }
}

void RowEditAffordance::closePanel()
{
    m_panelOpen = false;
    m_patchResult.reset();
    m_patchError.reset();
    rebuildPanel();
    refreshGlyph();
}

void RowEditAffordance::dismissPanel()
{
    if (m_patchResult && isPersisted() && m_params.onPatched) {
        const RowPatchResult result = *m_patchResult;
        m_params.onPatched(result);
    }
    closePanel();
}

void RowEditAffordance::submit()
{
    const QString instruction = (m_field ? m_field->text() : m_instruction).trimmed();
    if (instruction.isEmpty() || m_submitting || isLocked()) {
        return;
    }
    m_instruction = m_field ? m_field->text() : m_instruction;
    AsyncErrors::detach(runSubmit(instruction));
}

QCoro::Task<void> RowEditAffordance::runSubmit(QString instruction)
{
    QPointer<RowEditAffordance> self(this);
    m_submitting = true;
    m_patchError.reset();
    rebuildPanel();
    RowPatchRequest request;
    request.surface = m_params.surface;
    request.instruction = instruction;
    request.sheetId = m_params.sheetId;
    request.rowKey = m_params.rowKey;
    request.row = m_params.row;
    request.rulesRowType = m_params.rulesRowType;
    request.beat = m_params.beat;
    const std::optional<RowPatchReply> reply = co_await m_params.patches->patch(std::move(request));
    if (!reply || !self) {
        co_return;
    }
    std::optional<RowPatchResult> result = reply->result;
    std::optional<QString> failure;
    const bool conflict = reply->kind == RowPatchReply::Kind::conflict;
    switch (reply->kind) {
    case RowPatchReply::Kind::patched:
        break;
    case RowPatchReply::Kind::conflict:
        failure = QString::fromUtf8(kConflictText);
        break;
    case RowPatchReply::Kind::rejected:
        failure = reply->message;
        break;
    case RowPatchReply::Kind::failed:
        failure = QString::fromUtf8(kGenericFailure);
        break;
    }
    m_submitting = false;
    if (result) {
        m_patchResult = std::move(result);
        m_patchError.reset();
    } else {
        m_patchError = failure;
    }
    rebuildPanel();
    if (conflict && m_params.onConflict) {
        const auto onConflict = m_params.onConflict;
        onConflict();
    }
}

void RowEditAffordance::editAgain()
{
    if (!m_patchResult) {
        return;
    }
    if (isPersisted() && m_params.onPatched) {
        const RowPatchResult result = *m_patchResult;
        m_params.onPatched(result);
    }
    m_patchResult.reset();
    m_patchError.reset();
    m_instruction.clear();
    rebuildPanel();
    if (m_field && m_field->editor()) {
        m_field->editor()->setFocus(Qt::OtherFocusReason);
    }
}

void RowEditAffordance::accept()
{
    if (m_patchResult && m_params.onPatched) {
        const RowPatchResult result = *m_patchResult;
        m_params.onPatched(result);
    }
    closePanel();
}

void RowEditAffordance::undo()
{
    closePanel();
}

QStringList RowEditAffordance::diffLines() const
{
    if (!m_patchResult) {
        return {};
    }
    QStringList lines;
    const QString before = rowLine(m_patchResult->previous);
    const QString after = rowLine(m_patchResult->patched);
    if (!before.isEmpty() && before != after) {
        lines.append(before);
    }
    lines.append(after);
    if (!m_patchResult->summary.isEmpty()) {
        lines.append(m_patchResult->summary);
    }
    return lines;
}

void RowEditAffordance::rebuildPanel()
{
    if (m_field) {
        m_instruction = m_field->text();
    }
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
        m_panel = nullptr;
        m_field = nullptr;
    }
    if (!m_panelOpen) {
        return;
    }
    QWidget* content = m_patchResult ? buildDiffPanel() : buildInputPanel();
    m_panel = new ElegantCard(content);
    m_panel->setObjectName(QStringLiteral("row-edit-panel"));
    m_column->addWidget(m_panel);
}

QWidget* RowEditAffordance::buildInputPanel()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(ZoomScope::px(this, 8)));
    column->addWidget(rowEditText(QStringLiteral("What should I do differently here?"),
                                  TextStyles::labelStrong,
                                  [](const QWidget* w) { return AppTheme::txtPrimary(w); }));

    auto* line = new QWidget;
    auto* lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lineLayout->setSpacing(qRound(ZoomScope::px(this, 8)));
    m_field = new ElegantTextField;
    m_field->setObjectName(QStringLiteral("row-edit-instruction"));
    m_field->setAccessibleName(QStringLiteral("What should I do differently here?"));
    m_field->setHintText(QStringLiteral("Tell me in one line"));
    m_field->setMaxLength(kMaxInstruction);
    m_field->setTextInputAction(ElegantTextField::InputAction::send);
    m_field->setText(m_instruction);
    m_field->setEnabled(!m_submitting);
    connect(m_field, &ElegantTextField::submitted, this, [this](const QString&) { submit(); });
    lineLayout->addWidget(m_field, 1);
    if (m_submitting) {
        auto* spinner = new IndeterminateSpinner(18, 2);
        spinner->setAccessibleName(QStringLiteral("Sending"));
        lineLayout->addWidget(spinner, 0, Qt::AlignVCenter);
    } else {
        auto* send = new TopBarIconButton(AppIcons::send, QStringLiteral("Send"), this,
                                          [this] { submit(); });
        send->setObjectName(QStringLiteral("row-edit-send"));
        lineLayout->addWidget(send, 0, Qt::AlignVCenter);
    }
    column->addWidget(line);
    if (m_patchError) {
        auto* error = rowEditText(*m_patchError, TextStyles::compactText, [](const QWidget*) {
            return elegantToneColor(ElegantTone::critical);
        });
        error->setObjectName(QStringLiteral("row-edit-error"));
        column->addWidget(error);
    }
    auto* cancel = new TextActionButton(QStringLiteral("Cancel"), TextStyles::labelEmphasis, {},
                                        [this] { closePanel(); });
    cancel->setObjectName(QStringLiteral("row-edit-cancel"));
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    column->addWidget(cancel, 0, Qt::AlignRight);
    return panel;
}

QWidget* RowEditAffordance::buildDiffPanel()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(ZoomScope::px(this, 6)));
    const QString before = rowLine(m_patchResult->previous);
    const QString after = rowLine(m_patchResult->patched);
    if (!before.isEmpty() && before != after) {
        auto* struck = new RowEditStruckLine(before);
        struck->setObjectName(QStringLiteral("row-edit-before"));
        column->addWidget(struck);
    }
    auto* now = rowEditText(after, TextStyles::cardText.withWeight(600),
                            [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    now->setObjectName(QStringLiteral("row-edit-after"));
    column->addWidget(now);
    if (!m_patchResult->summary.isEmpty()) {
        column->addWidget(rowEditText(m_patchResult->summary, TextStyles::compactText,
                                      [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
    }
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(qRound(ZoomScope::px(this, 8)));
    buttonRow->addStretch(1);
    const bool persisted = isPersisted();
    const QString secondaryText = persisted ? QStringLiteral("Edit again") : QStringLiteral("Undo");
    auto* secondary =
        new TextActionButton(secondaryText, TextStyles::labelEmphasis, {}, [this, persisted] {
            if (persisted) {
                editAgain();
            } else {
                undo();
            }
        });
    secondary->setObjectName(persisted ? QStringLiteral("row-edit-again")
                                       : QStringLiteral("row-edit-undo"));
    secondary->setAccessibleName(secondaryText);
    buttonRow->addWidget(secondary);
    const QString primaryText = persisted ? QStringLiteral("Done") : QStringLiteral("Keep");
    auto* primary = PrimaryButton::topBar(primaryText, [this] { accept(); });
    primary->setObjectName(persisted ? QStringLiteral("row-edit-done")
                                     : QStringLiteral("row-edit-keep"));
    primary->setAccessibleName(primaryText);
    buttonRow->addWidget(primary);
    column->addWidget(buttons);
    return panel;
}
