#include "widgets/chat/pending_approval_group.h"

#include "state/pending_approval_group_state.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_select.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/styled_text_label.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

// Up to this many members the switcher is a segmented control, above it a dropdown.
constexpr int kMaxSegments = 4;
constexpr int kMaxLabel = 48;
constexpr int kCutLabel = 47;

QString metadataText(const Message& message, const char* key)
{
    const nlohmann::ordered_json* value =
        message.metadata() ? message.metadata()->find(key) : nullptr;
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>())
                                       : QString();
}

} // namespace

PendingApprovalGroup::PendingApprovalGroup(QList<Message> members, Builder builder, QWidget* parent)
    : PendingApprovalGroup(std::move(members), std::move(builder), nullptr, parent)
{
}

PendingApprovalGroup::PendingApprovalGroup(QList<Message> members, Builder builder,
                                           std::shared_ptr<PendingApprovalGroupState> state,
                                           QWidget* parent)
    : QWidget(parent)
    , m_members(std::move(members))
    , m_state(state ? std::move(state) : std::make_shared<PendingApprovalGroupState>())
{
    setObjectName(QStringLiteral("pendingApprovalGroup"));
    m_state->reconcile(m_members);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    m_header =
        new StyledTextLabel(headerText(m_members), AppTheme::sectionLabel, LabelStyles::muted);
    m_header->setObjectName(QStringLiteral("approvalGroupCount"));
    column->addWidget(m_header);
    column->addSpacing(8);

    const bool segmented = m_members.size() <= kMaxSegments;
    if (segmented) {
        QList<ElegantSegmentedOption> options;
        for (int i = 0; i < m_members.size(); ++i) {
            options.append({i, segmentLabel(stateOf(m_members.at(i)), i)});
        }
        m_segments = new ElegantSegmentedControl(options, activeIndex());
        m_segments->setAccessibleName(QStringLiteral("Choose an approval"));
        connect(m_segments, &ElegantSegmentedControl::changed, this,
                [this](const QVariant& value) { setActiveIndex(value.toInt()); });
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(m_segments);
        line->addStretch(1);
        column->addLayout(line);

        column->addSpacing(8);
        auto* labelLine = new QHBoxLayout;
        labelLine->setContentsMargins(0, 0, 0, 0);
        labelLine->setSpacing(8);
        m_activeLabel =
            new StyledTextLabel(QString(), TextStyles::bodyMediumTight, LabelStyles::muted);
        m_activeLabel->setObjectName(QStringLiteral("approvalGroupLabel"));
        m_activeLabel->setWordWrap(false);
        labelLine->addWidget(m_activeLabel, 0, Qt::AlignVCenter);
        m_activeChip = new ElegantToneChip(QString());
        m_activeChip->setObjectName(QStringLiteral("approvalGroupChip"));
        labelLine->addWidget(m_activeChip, 0, Qt::AlignVCenter);
        labelLine->addStretch(1);
        column->addLayout(labelLine);
    } else {
        QList<ElegantSelectOption> options;
        for (int i = 0; i < m_members.size(); ++i) {
            options.append({i, optionLabel(m_members.at(i), i)});
        }
        m_select = new ElegantSelect(options, activeIndex());
        m_select->setPlaceholder(QStringLiteral("Select"));
        m_select->setMenuWidth(240);
        m_select->setAccessibleName(QStringLiteral("Choose an approval"));
        connect(m_select, &ElegantSelect::changed, this,
                [this](const QVariant& value) { setActiveIndex(value.toInt()); });
        column->addWidget(m_select, 0, Qt::AlignLeft);
    }

    column->addSpacing(12);
    m_stack = new QStackedWidget;
    m_stack->setObjectName(QStringLiteral("approvalGroupStack"));
    for (const Message& member : m_members) {
        QWidget* view = builder ? builder(member, m_stack) : nullptr;
        m_memberWidgets.append(view);
        m_stack->addWidget(view ? view : new QWidget);
    }
    column->addWidget(m_stack);
    refresh();
}

PendingApprovalGroup::MemberState PendingApprovalGroup::stateOf(const Message& message)
{
    if (PendingApprovalGroupState::isWaiting(message)) {
        return MemberState::waiting;
    }
    const QString resolution = metadataText(message, "resolutionKind").toLower();
    if (resolution == QLatin1String("declined") || resolution == QLatin1String("rejected") ||
        resolution == QLatin1String("skipped")) {
        return MemberState::declined;
    }
    if (resolution == QLatin1String("expired") || resolution == QLatin1String("superseded")) {
        return MemberState::lapsed;
    }
    return MemberState::done;
}

QString PendingApprovalGroup::stateText(MemberState state)
{
    switch (state) {
    case MemberState::waiting:
        return QStringLiteral("Waiting");
    case MemberState::done:
        return QStringLiteral("Done");
    case MemberState::declined:
        return QStringLiteral("Declined");
    case MemberState::lapsed:
        return QStringLiteral("Lapsed");
    }
    return {};
}

QString PendingApprovalGroup::headerText(const QList<Message>& members)
{
    int waiting = 0;
    for (const Message& member : members) {
        waiting += stateOf(member) == MemberState::waiting ? 1 : 0;
    }
    if (waiting == members.size()) {
        return QString::number(members.size()) + QStringLiteral(" things waiting for you");
    }
    return QString::number(waiting) + QStringLiteral(" of ") + QString::number(members.size()) +
           QStringLiteral(" still waiting");
}

QString PendingApprovalGroup::labelOf(const Message& message, int index)
{
    QString label = metadataText(message, "headline").trimmed();
    if (label.isEmpty()) {
        label = message.content().trimmed();
    }
    if (label.isEmpty()) {
        return QStringLiteral("Approval ") + QString::number(index + 1);
    }
    if (label.size() <= kMaxLabel) {
        return label;
    }
    QString cut = label.left(kCutLabel);
    while (!cut.isEmpty() && cut.back().isSpace()) {
        cut.chop(1);
    }
    return cut + QStringLiteral("…");
}

QString PendingApprovalGroup::segmentLabel(MemberState state, int index)
{
    const QString number = QString::number(index + 1);
    switch (state) {
    case MemberState::waiting:
        return number;
    case MemberState::done:
        return number + QStringLiteral(" ✓");
    case MemberState::declined:
        return number + QStringLiteral(" ✕");
    case MemberState::lapsed:
        return number + QStringLiteral(" –");
    }
    return number;
}

QString PendingApprovalGroup::optionLabel(const Message& message, int index)
{
    QString label = QString::number(index + 1) + QStringLiteral(". ") + labelOf(message, index);
    switch (stateOf(message)) {
    case MemberState::waiting:
        break;
    case MemberState::done:
        label += QStringLiteral(" — done");
        break;
    case MemberState::declined:
        label += QStringLiteral(" — declined");
        break;
    case MemberState::lapsed:
        label += QStringLiteral(" — lapsed");
        break;
    }
    return label;
}

QString PendingApprovalGroup::header() const
{
    return m_header->text();
}

int PendingApprovalGroup::activeIndex() const
{
    return m_state->activeIndex(m_members);
}

void PendingApprovalGroup::setActiveIndex(int index)
{
    if (index < 0 || index >= m_members.size()) {
        return;
    }
    m_state->setActiveId(m_members.at(index).id());
    refresh();
}

void PendingApprovalGroup::refresh()
{
    if (m_members.isEmpty()) {
        return;
    }
    const int active = activeIndex();
    if (m_segments) {
        m_segments->setValue(active);
    }
    if (m_select) {
        m_select->setValue(active);
    }
    if (m_activeLabel) {
        const Message& member = m_members.at(active);
        m_activeLabel->setText(labelOf(member, active));
        const MemberState state = stateOf(member);
        m_activeChip->setVisible(state != MemberState::waiting);
        m_activeChip->setLabel(stateText(state));
        m_activeChip->setTone(state == MemberState::done ? ElegantTone::success
                                                         : ElegantTone::neutral);
    }
    m_stack->setCurrentIndex(active);
}
