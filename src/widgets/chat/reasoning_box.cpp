#include "widgets/chat/reasoning_box.h"

#include "models/reasoning_labels.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "widgets/chat/expandable_reveal.h"
#include "widgets/chat/reasoning_row_content.h"
#include "widgets/chat/tool_batch_row_content.h"
#include "widgets/chat/tool_step_row_content.h"
#include "widgets/reasoning_entry_kind.h"
#include "widgets/shimmer_text.h"
#include "widgets/source_log_row_content.h"
#include "widgets/timeline_row_shell.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

constexpr int kStepEntranceMs = 800;

QString stepPrint(const ThinkingStep& step)
{
    nlohmann::ordered_json sources = nlohmann::ordered_json::array();
    for (const JsonObject& source : step.progressSources()) {
        sources.push_back(source.json());
    }
    return QStringList{step.message(),
                       step.toolName().value_or(QStringLiteral("\x01")),
                       step.icon().value_or(QStringLiteral("\x01")),
                       step.toolCallId().value_or(QStringLiteral("\x01")),
                       step.argsDigest().value_or(QStringLiteral("\x01")),
                       step.resultDigest().value_or(QStringLiteral("\x01")),
                       step.durationMs() ? QString::number(*step.durationMs())
                                         : QStringLiteral("\x01"),
                       step.status().value_or(QStringLiteral("\x01")),
                       QString::fromStdString(sources.dump())}
        .join(QChar(0x1f));
}

QString roundKey(qint64 index)
{
    return QStringLiteral("round_") + QString::number(index);
}

} // namespace

// One row of the timeline as the current inputs describe it.
struct ReasoningBox::RowSpec {
    QString key;
    QString icon;
    // Plays the entrance when the row is new.
    bool animate = false;
    // Changes whenever the row would look different.
    QString fingerprint;
    std::function<QWidget*()> content;
    // A connector runs down to the next row.
    bool hasNext = false;
};

ReasoningBox::ReasoningBox(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_now([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    setAccessibleName(QStringLiteral("Reasoning"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The line is only as wide as its content.
    auto* rowHolder = new QHBoxLayout;
    rowHolder->setContentsMargins(0, 0, 0, 0);
    m_row = new InkTapSurface;
    m_row->setRadius(CornerRadii::all(4));
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(0, 2, 2, 2);
    m_rowLayout->setSpacing(4);
    m_chevron = new LineIconView(AppIcons::chevronDown, 14,
                                 [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    m_rowLayout->addWidget(m_chevron, 0, Qt::AlignVCenter);
    rowHolder->addWidget(m_row);
    rowHolder->addStretch(1);
    column->addLayout(rowHolder);

    m_panel = new ExpandableReveal(kPanelRevealMs);
    m_timeline = new QWidget;
    m_timelineLayout = new QVBoxLayout(m_timeline);
    m_timelineLayout->setContentsMargins(0, 6, 0, 4);
    m_timelineLayout->setSpacing(0);
    m_panel->setContent(m_timeline);
    column->addWidget(m_panel);

    m_ticker = new QTimer(this);
    m_ticker->setInterval(kTickMs);
    // Only the line changes with the time: the box repaints its own region, never its parent.
    connect(m_ticker, &QTimer::timeout, this, [this] { refreshLine(); });

    apply(false);
}

ReasoningBox::~ReasoningBox()
{
    m_ticker->stop();
}

bool ReasoningBox::isLive() const
{
    return m_inputs.isPending && !m_inputs.hasAnswerText && !m_inputs.durationLabel;
}

bool ReasoningBox::canExpand() const
{
    return ReasoningLabels::hasRoundsContent(m_inputs.rounds) || !m_inputs.sources.isEmpty();
}

bool ReasoningBox::isEmpty() const
{
    const bool hasStatus = m_inputs.statusMessage && !m_inputs.statusMessage->isEmpty();
    return !isLive() && !canExpand() && !m_inputs.durationLabel && !hasStatus;
}

bool ReasoningBox::isTicking() const
{
    return m_ticker->isActive();
}

void ReasoningBox::setInputs(Inputs inputs)
{
    const bool wasLive = isLive();
    m_inputs = std::move(inputs);
    apply(wasLive);
}

void ReasoningBox::apply(bool wasLive)
{
    const bool live = isLive();
    if (live && !isTicking()) {
        startElapsed();
    } else if (!live && (wasLive || isTicking())) {
        stopElapsed();
        // A completed reply shows its settled line closed.
        setExpanded(false);
    }
    if (!canExpand()) {
        setExpanded(false);
    }
    const bool empty = isEmpty();
    m_row->setVisible(!empty);
    setMaximumHeight(empty ? 0 : QWIDGETSIZE_MAX);
    m_chevron->setVisible(canExpand());
    m_row->setOnTap(canExpand() ? std::function<void()>([this] { toggleExpanded(); })
                                : std::function<void()>());
    refreshLine();
    m_timelineStale = true;
    if (m_expanded) {
        rebuildTimeline();
    }
}

QString ReasoningBox::lineText() const
{
    const Inputs& in = m_inputs;
    const bool live = isLive();
    const std::optional<qint64> elapsed =
        m_liveStart ? std::optional<qint64>(m_now() - *m_liveStart) : std::nullopt;
    if (isEmpty()) {
        return {};
    }
    if (!canExpand() && in.statusMessage && !in.statusMessage->isEmpty()) {
        // The minimal indicator: only a status line to show.
        if (live) {
            return ReasoningLabels::withElapsed(in.statusMessage.value_or(QString()), elapsed);
        }
        return in.durationLabel.value_or(QStringLiteral("Thought for a moment"));
    }
    if (live) {
        return ReasoningLabels::withElapsed(
            ReasoningLabels::liveStatusText(in.rounds, in.sources, in.statusMessage), elapsed);
    }
    return ReasoningLabels::composeSettledLine(in.rounds, in.sources.size(), in.durationLabel);
}

void ReasoningBox::refreshLine()
{
    if (!m_line || m_lineShimmers != isLive()) {
        rebuildLineWidget();
    }
    const QString text = lineText();
    if (m_line->text() != text) {
        m_line->setText(text);
    }
    m_row->setAccessibleName(text);
    m_row->setAccessibleDescription(!canExpand() ? QString()
                                    : m_expanded ? QStringLiteral("Hide reasoning")
                                                 : QStringLiteral("Show reasoning"));
}

void ReasoningBox::rebuildLineWidget()
{
    delete m_line;
    m_lineShimmers = isLive();
    m_line = new ShimmerText(lineText(), TextStyles::caption, AppTheme::txtTertiary(this), 1,
                             m_lineShimmers);
    m_line->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_rowLayout->insertWidget(0, m_line, 1, Qt::AlignVCenter);
    if (isVisible()) {
        m_line->show();
    }
}

void ReasoningBox::startElapsed()
{
    if (!m_liveStart) {
        m_liveStart = m_now();
    }
    m_ticker->start();
}

void ReasoningBox::stopElapsed()
{
    m_ticker->stop();
    // A later live phase counts from zero again.
    m_liveStart.reset();
}

void ReasoningBox::setClock(std::function<qint64()> nowMs)
{
    m_now = std::move(nowMs);
    if (m_liveStart) {
        m_liveStart = m_now();
    }
    refreshLine();
}

void ReasoningBox::setExpanded(bool expanded)
{
    expanded = expanded && canExpand();
    if (expanded == m_expanded) {
        return;
    }
    m_expanded = expanded;
    if (expanded && m_timelineStale) {
        rebuildTimeline();
    }
    m_panel->setOpen(expanded);
    m_chevron->setIcon(expanded ? AppIcons::chevronUp : AppIcons::chevronDown,
                       [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    refreshLine();
}

void ReasoningBox::toggleExpanded()
{
    setExpanded(!m_expanded);
}

QList<TimelineRowShell*> ReasoningBox::rows() const
{
    QList<TimelineRowShell*> shells;
    for (const Row& row : m_rows) {
        shells.append(row.shell);
    }
    return shells;
}

QList<ReasoningBox::RowSpec> ReasoningBox::rowSpecs() const
{
    const bool live = isLive();
    const QString liveMark = live ? QStringLiteral("live") : QStringLiteral("settled");
    QList<RowSpec> specs;
    const QList<ThinkingRound>& rounds = m_inputs.rounds;
    for (const ThinkingRound& round : rounds) {
        const QString base = roundKey(round.index());
        const QString reasoning = round.reasoning().value_or(QString()).trimmed();
        if (!reasoning.isEmpty()) {
            specs.append({base + QStringLiteral("_reasoning"), QStringLiteral("thinking"), live,
                          reasoning,
                          [reasoning, live] { return new ReasoningRowContent(reasoning, live); }});
        }
        const QList<ThinkingStep>& steps = round.steps();
        if (rounds.size() > 1 && steps.size() >= 2) {
            QStringList print;
            for (const ThinkingStep& step : steps) {
                print.append(stepPrint(step));
            }
            specs.append({base + QStringLiteral("_batch"), QStringLiteral("settings"), live,
                          print.join(QChar(0x1e)),
                          [steps, live] { return new ToolBatchRowContent(steps, !live); }});
            continue;
        }
        for (const ThinkingStep& step : steps) {
            const bool animate = live && (ReasoningLabels::isInFlight(step) ||
                                          step.durationMs().value_or(0) >= kStepEntranceMs);
            specs.append(
                {base + QStringLiteral("_step_") + step.toolCallId().value_or(step.message()),
                 step.icon().value_or(QStringLiteral("settings")), animate, stepPrint(step),
                 [step, live] { return new ToolStepRowContent(step, !live); }});
        }
    }
    if (specs.isEmpty()) {
        const QList<JsonObject>& sources = m_inputs.sources;
        const std::optional<qsizetype> latest = ReasoningLabels::latestSourceIndex(sources);
        const nlohmann::ordered_json* latestKey =
            latest ? sources.at(*latest).find("key") : nullptr;
        for (qsizetype i = 0; i < sources.size(); ++i) {
            const JsonObject& source = sources.at(i);
            const nlohmann::ordered_json* key = source.find("key");
            // Without keys on either side, only the latest entry itself is current.
            const bool current =
                live && latest && (key && latestKey ? *key == *latestKey : i == *latest);
            const QString keyText = !key ? QString::number(i)
                                    : key->is_string()
                                        ? QString::fromStdString(key->get<std::string>())
                                        : QString::fromStdString(key->dump());
            const QString text = ReasoningLabels::sourceLogText(source);
            specs.append({QStringLiteral("source_log_") + keyText, QStringLiteral("settings"),
                          current, text + (current ? QStringLiteral("\x1f*") : QString()),
                          [text, current] { return new SourceLogRowContent(text, current); }});
        }
    }
    // Keys stay unique, so a row is never mistaken for another.
    QSet<QString> seen;
    for (RowSpec& spec : specs) {
        QString key = spec.key;
        for (int n = 2; seen.contains(key); ++n) {
            key = spec.key + QLatin1Char('#') + QString::number(n);
        }
        spec.key = key;
        seen.insert(key);
    }
    for (qsizetype i = 0; i < specs.size(); ++i) {
        const bool hasNext = i + 1 < specs.size();
        RowSpec& spec = specs[i];
        spec.hasNext = hasNext;
        spec.fingerprint += QChar(0x1d) + spec.icon + QChar(0x1d) + liveMark;
    }
    return specs;
}

TimelineRowShell* ReasoningBox::makeRow(const RowSpec& spec, bool animate)
{
    QWidget* content = spec.content();
    if (auto* batch = qobject_cast<ToolBatchRowContent*>(content)) {
        batch->setChildStates(m_batchChildOpen.value(spec.key));
    }
    if (auto* row = qobject_cast<TimelineRowContent*>(content)) {
        row->setExpanded(m_rowOpen.value(spec.key, false), false);
        const QString key = spec.key;
        connect(row, &TimelineRowContent::expandedChanged, this,
                [this, key](bool open) { m_rowOpen.insert(key, open); });
    }
    auto* shell = new TimelineRowShell(spec.icon, spec.hasNext, animate, content);
    shell->setObjectName(spec.key);
    return shell;
}

void ReasoningBox::rememberRow(const Row& row)
{
    if (auto* batch = qobject_cast<ToolBatchRowContent*>(row.shell->content())) {
        m_batchChildOpen.insert(row.key, batch->childStates());
    }
}

void ReasoningBox::rebuildTimeline()
{
    m_timelineStale = false;
    const QList<RowSpec> specs = rowSpecs();
    QHash<QString, Row> old;
    for (const Row& row : m_rows) {
        old.insert(row.key, row);
    }
    QList<Row> rows;
    for (const RowSpec& spec : specs) {
        const auto found = old.constFind(spec.key);
        if (found != old.constEnd() && found->fingerprint == spec.fingerprint) {
            // Unchanged: the same content stays, with its state and without a new entrance.
            Row row = *found;
            old.remove(spec.key);
            if (row.hasNext != spec.hasNext) {
                // Only the connector changed: the content moves into a new shell.
                QWidget* content = row.shell->content();
                content->setParent(nullptr);
                delete row.shell;
                row.shell = new TimelineRowShell(spec.icon, spec.hasNext, false, content);
                row.shell->setObjectName(spec.key);
                row.hasNext = spec.hasNext;
            }
            rows.append(row);
            continue;
        }
        const bool existed = found != old.constEnd();
        if (existed) {
            rememberRow(*found);
        }
        rows.append(
            {spec.key, spec.fingerprint, spec.hasNext, makeRow(spec, spec.animate && !existed)});
    }
    for (const Row& gone : std::as_const(old)) {
        rememberRow(gone);
        delete gone.shell;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        TimelineRowShell* shell = rows.at(i).shell;
        if (m_timelineLayout->indexOf(shell) != i) {
            m_timelineLayout->removeWidget(shell);
            m_timelineLayout->insertWidget(int(i), shell);
        }
    }
    m_rows = rows;
}

void ReasoningBox::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_line &&
        m_line->baseColor() != AppTheme::txtTertiary(this)) {
        rebuildLineWidget();
    }
}

void ReasoningBox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The theme around the box is known once it is in its window.
    if (m_line && m_line->baseColor() != AppTheme::txtTertiary(this)) {
        rebuildLineWidget();
    }
}
