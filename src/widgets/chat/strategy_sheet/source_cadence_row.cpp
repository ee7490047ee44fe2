#include "widgets/chat/strategy_sheet/source_cadence_row.h"

#include "state/strategist/source_cadence.h"
#include "state/strategist/source_cadence_save.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "widgets/chat/strategy_draft_parts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <chrono>

namespace {

constexpr double kGlyphSize = 16;
constexpr double kGap = 10;

QColor accentAt(const QWidget* context, double opacity)
{
    return AppTheme::withOpacity(AppTheme::tokens(context).accent, opacity);
}

} // namespace

SourceCadenceRow::SourceCadenceRow(CommittedStreamRef stream, QWidget* parent)
    : QWidget(parent)
    , m_stream(std::move(stream))
    , m_cadenceMinutes(SourceCadence::initialMinutes(m_stream))
{
    setObjectName(QStringLiteral("sourceCadenceRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(2);

    auto* line = new QHBoxLayout;
    line->setSpacing(kGap);
    auto* glyph = new LineIconView(StrategyDraftParts::kRadio, kGlyphSize,
                                   [](const QWidget* w) { return accentAt(w, 0.7); });
    line->addWidget(glyph, 0, Qt::AlignVCenter);
    auto* label = new StyledTextLabel(m_stream.label(), TextStyles::rowTitle.withWeight(500),
                                      [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    label->setObjectName(QStringLiteral("sourceCadenceLabel"));
    label->setWordWrap(false);
    label->setAccessibleName(m_stream.label());
    line->addWidget(label, 1, Qt::AlignVCenter);

    m_trigger = new InkTapSurface;
    m_trigger->setObjectName(QStringLiteral("sourceCadenceTrigger"));
    m_trigger->setRadius(CornerRadii::all(6));
    auto* triggerRow = new QHBoxLayout(m_trigger);
    triggerRow->setSpacing(4);
    m_cadenceText = new StyledTextLabel(QString(), TextStyles::chipLabel, [](const QWidget* w) {
        return AppTheme::tokens(w).accent;
    });
    m_cadenceText->setObjectName(QStringLiteral("sourceCadenceText"));
    m_cadenceText->setWordWrap(false);
    triggerRow->addWidget(m_cadenceText, 0, Qt::AlignVCenter);
    m_spinner = new IndeterminateSpinner(14, 2);
    m_spinner->setObjectName(QStringLiteral("sourceCadenceSpinner"));
    m_spinner->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).accent; });
    triggerRow->addWidget(m_spinner, 0, Qt::AlignVCenter);
    m_chevron = new LineIconView(AppIcons::chevronDown, 14,
                                 [](const QWidget* w) { return accentAt(w, 0.7); });
    triggerRow->addWidget(m_chevron, 0, Qt::AlignVCenter);
    m_trigger->setPadding(QMarginsF(8, 4, 6, 4));
    line->addWidget(m_trigger, 0, Qt::AlignVCenter);
    column->addLayout(line);

    m_notice = new QWidget;
    m_notice->setObjectName(QStringLiteral("sourceCadenceNotice"));
    auto* noticeRow = new QHBoxLayout(m_notice);
    // Starts under the stream's label.
    noticeRow->setContentsMargins(int(kGlyphSize + kGap), 0, 0, 0);
    noticeRow->setSpacing(6);
    const auto info = [](const QWidget* w) { return AppTheme::tokens(w).statusInfo; };
    auto* infoGlyph = new LineIconView(AppIcons::info, 13, info);
    infoGlyph->setTopPadding(2);
    noticeRow->addWidget(infoGlyph, 0, Qt::AlignTop);
    m_noticeText = new StyledTextLabel(QString(), TextStyles::note, info);
    m_noticeText->setObjectName(QStringLiteral("sourceCadenceNoticeText"));
    noticeRow->addWidget(m_noticeText, 1);
    column->addWidget(m_notice);

    refresh();
}

QString SourceCadenceRow::shownCadence() const
{
    return m_saving ? QString() : m_cadenceText->text();
}

QString SourceCadenceRow::shownNotice() const
{
    return m_notice->isHidden() ? QString() : m_noticeText->text();
}

void SourceCadenceRow::refresh()
{
    const QString cadence = SourceCadence::displayLabelForMinutes(m_cadenceMinutes);
    m_cadenceText->setText(cadence);
    m_cadenceText->setVisible(!m_saving);
    m_spinner->setVisible(m_saving);
    m_trigger->setAccessibleName(
        QStringLiteral("How often I check %1: %2")
            .arg(m_stream.label(), m_saving ? QStringLiteral("saving") : cadence));
    if (m_saving) {
        m_trigger->setOnTap({});
    } else {
        m_trigger->setOnTap([this] { showCadencePicker(); });
    }
    const QString message = m_adjustment ? m_adjustment->message() : QString();
    m_noticeText->setText(message);
    m_noticeText->setAccessibleName(message);
    m_notice->setVisible(!message.isEmpty());
}

void SourceCadenceRow::showCadencePicker()
{
    if (m_saving) {
        return;
    }
    QList<ElegantPopupItem> items;
    for (const SourceCadence::Choice& choice : SourceCadence::choices()) {
        ElegantPopupItem item;
        item.value = QVariant::fromValue(choice.minutes);
        item.label = choice.label;
        item.icon = AppIcons::clock;
        item.selected = choice.minutes == m_cadenceMinutes;
        items.append(item);
    }
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    auto* header = new StyledTextLabel(QStringLiteral("How often I check"),
                                       TextStyles::sectionLabel.withSize(11),
                                       [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    header->setObjectName(QStringLiteral("sourceCadencePickerHeader"));
    header->setContentsMargins(14, 8, 14, 4);
    options.header = header;
    (void)showElegantPopup(
        m_trigger, items, this, [this](const QVariant& value) { pickCadence(value.toLongLong()); },
        options);
}

void SourceCadenceRow::pickCadence(qint64 minutes)
{
    if (m_saving) {
        return;
    }
    if (minutes == m_cadenceMinutes) {
        if (m_adjustment) {
            m_adjustment.reset();
            refresh();
        }
        return;
    }
    const qint64 previous = m_cadenceMinutes;
    m_cadenceMinutes = minutes;
    m_saving = true;
    m_adjustment.reset();
    refresh();
    AsyncErrors::detach(save(previous, minutes));
}

QCoro::Task<void> SourceCadenceRow::save(qint64 previous, qint64 minutes)
{
    const QPointer<SourceCadenceRow> self(this);
    const QString id = m_stream.id();
    const SourceCadence::SaveOutcome outcome = co_await SourceCadence::save(id, minutes);
    const std::optional<QString>& failure = outcome.failure;
    const std::optional<SourceCadence::Applied>& applied = outcome.applied;
    if (!applied && !failure) {
        consolePrint(lcChat(), QStringLiteral("[SourceCadenceRow] PATCH ") + id +
                                   QStringLiteral(" returned an unexpected body shape; could "
                                                  "not reconcile cadenceMinutes."));
    }
    if (!self) {
        co_return;
    }
    if (applied) {
        m_cadenceMinutes = applied->minutes;
        m_adjustment = applied->adjustment;
    } else if (failure) {
        m_cadenceMinutes = previous;
        showToast(this, *failure, {}, ToastVariant::error,
                  std::chrono::milliseconds(kFailureToastMs));
    }
    m_saving = false;
    refresh();
}
