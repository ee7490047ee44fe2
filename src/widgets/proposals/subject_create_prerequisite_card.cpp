#include "widgets/proposals/subject_create_prerequisite_card.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/elegant_select.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "widgets/proposals/prerequisite_card_parts.h"
#include "widgets/proposals/prerequisite_kind.h"
#include "widgets/proposals/proposal_card_support.h"
#include "widgets/proposals/proposal_text_field.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

constexpr double kHintNameWidth = 120;

// One picked-up fact: the field name in a fixed column, the value beside it, both top-aligned.
QWidget* hintRow(const QString& name, const QString& value)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("subjectHintRow"));
    row->setAccessibleName(name + QStringLiteral(": ") + value);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* key =
        new StyledTextLabel(name, TextStyles::quoteText.withWeight(500), LabelStyles::tertiary);
    key->setObjectName(QStringLiteral("subjectHintName"));
    key->setFixedWidth(ZoomScope::pxi(row, kHintNameWidth));
    layout->addWidget(key, 0, Qt::AlignTop);
    auto* shown = new StyledTextLabel(value, TextStyles::quoteText, LabelStyles::muted);
    shown->setObjectName(QStringLiteral("subjectHintValue"));
    layout->addWidget(shown, 1, Qt::AlignTop);
    return row;
}

} // namespace

QString subjectHintValueText(const nlohmann::ordered_json& value)
{
    if (value.is_null()) {
        return QString(QChar(0x2014));
    }
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    return QString::fromStdString(value.dump());
}

SubjectCreatePrerequisiteCard::SubjectCreatePrerequisiteCard(
    std::shared_ptr<SubjectCreatePrerequisiteCardState> state, QWidget* parent)
    : PrerequisiteCard(QStringLiteral("SubjectCreatePrerequisiteCard"),
                       QStringLiteral("subjectCreatePrerequisiteFrame"), state, nullptr, parent)
    , m_state(std::move(state))
{
    rebuild();
}

void SubjectCreatePrerequisiteCard::chooseCategory(const QString& category)
{
    m_state->setCategory(category);
    rebuild();
}

void SubjectCreatePrerequisiteCard::fill(QVBoxLayout* column)
{
    using State = SubjectCreatePrerequisiteCardState;
    column->addWidget(
        PrerequisiteCardParts::header(State::categoryLabel(m_state->category()),
                                      QStringLiteral("I'd like to add this to your Subjects")));

    auto* name = ProposalCardSupport::boundField(
        std::weak_ptr<State>(m_state), m_state->nameText(), QStringLiteral("Subject name"), {},
        &State::setNameText, QStringLiteral("Subject name"));
    column->addWidget(PrerequisiteCardParts::section(QStringLiteral("Name"), name));

    QList<ElegantSelectOption> options;
    for (const QString& category : State::categories()) {
        options.append({category, State::categoryLabel(category)});
    }
    auto* picker = new ElegantSelect(options, m_state->category());
    picker->setObjectName(QStringLiteral("subjectCategoryPicker"));
    picker->setAccessibleName(QStringLiteral("Kind"));
    picker->pill()->setFillRole(&AppTheme::bgCard);
    QPointer<SubjectCreatePrerequisiteCard> self(this);
    connect(picker, &ElegantSelect::changed, this, [self](const QVariant& value) {
        if (self) {
            self->chooseCategory(value.toString());
        }
    });
    auto* pickerRow = new QWidget;
    auto* pickerLayout = new QHBoxLayout(pickerRow);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    pickerLayout->addWidget(picker);
    pickerLayout->addStretch(1);
    column->addWidget(PrerequisiteCardParts::section(QStringLiteral("Kind"), pickerRow));

    if (QWidget* why = PrerequisiteCardParts::whyBlock(m_state->reason())) {
        column->addWidget(why);
    }
    const nlohmann::ordered_json* hints = m_state->hintFields();
    if (hints && !hints->empty()) {
        auto* rows = new QWidget;
        rows->setObjectName(QStringLiteral("subjectHints"));
        auto* rowsLayout = new QVBoxLayout(rows);
        rowsLayout->setContentsMargins(0, 0, 0, 0);
        rowsLayout->setSpacing(6);
        for (const auto& [key, value] : hints->items()) {
            rowsLayout->addWidget(
                hintRow(QString::fromStdString(key), subjectHintValueText(value)));
        }
        column->addWidget(PrerequisiteCardParts::section(QStringLiteral("What I picked up"), rows));
    }

    m_name = name;
    m_picker = picker;
}

// A keyboard user on the kind's picker stays on it.
std::function<void()> SubjectCreatePrerequisiteCard::keepFocus(QWidget* focused)
{
    if (!m_picker || !m_picker->isAncestorOf(focused)) {
        return {};
    }
    return [this] { m_picker->pill()->setFocus(Qt::TabFocusReason); };
}

DescribedPayloadKind subjectCreatePrerequisiteKind()
{
    return describedPrerequisiteKind<SubjectCreatePrerequisiteCard>(
        {.kind = ChatPayloadKind::subjectCreatePrerequisiteV1,
         .failureSentence = QStringLiteral(
             "I wanted to add this but couldn't read the details. Please try again."),
         .failureName = QStringLiteral("subjectCreatePrerequisiteUnreadable")});
}
