#include "theme/ui/elegant/question_card/question_choice_body.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/wrap_layout.h"

#include <QVBoxLayout>

QuestionChoiceBody::QuestionChoiceBody(const QList<QuestionCardOption>& options,
                                       QuestionOptionPill::Look look, const QString& otherHint,
                                       QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (options.isEmpty()) {
        m_empty = new StyledTextLabel(QStringLiteral("No options provided."), AppTheme::bodySmall,
                                      LabelStyles::tertiary);
        column->addWidget(m_empty);
    } else {
        auto* pills = new QWidget;
        auto* wrap = new WrapLayout(pills, kPillGap, kPillGap);
        for (const QuestionCardOption& option : options) {
            auto* pill = new QuestionOptionPill(option, look, false);
            const QString value = option.value();
            connect(pill, &QuestionOptionPill::tapped, this,
                    [this, value] { Q_EMIT pillTapped(value); });
            wrap->addWidget(pill);
            m_pills.append(pill);
        }
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        pills->setSizePolicy(policy);
        column->addWidget(pills);
    }
    if (!otherHint.isEmpty()) {
        column->addWidget(new ScaledGap(kOtherGap));
        m_other = new ElegantTextField;
        m_other->setObjectName(QStringLiteral("other"));
        m_other->setLabelText(QStringLiteral("Other"));
        m_other->setHintText(otherHint);
        m_other->setKeyboardType(ElegantTextField::KeyboardType::multiline);
        m_other->setMinLines(2);
        m_other->setMaxLines(4);
        m_other->setTextCapitalization(ElegantTextField::Capitalization::sentences);
        m_other->setAccessibleName(QStringLiteral("Other"));
        connect(m_other, &ElegantTextField::textEdited, this,
                [this] { Q_EMIT otherTextChanged(); });
        column->addWidget(m_other);
    }
    m_hintGap = new ScaledGap(kHintGap);
    m_hint = new StyledTextLabel({}, AppTheme::bodySmall, LabelStyles::tertiary);
    m_hint->setObjectName(QStringLiteral("hint"));
    column->addWidget(m_hintGap);
    column->addWidget(m_hint);
    m_hintGap->hide();
    m_hint->hide();
}

void QuestionChoiceBody::setPicked(const QStringList& values)
{
    for (QuestionOptionPill* pill : std::as_const(m_pills)) {
        pill->setSelected(values.contains(pill->option().value()));
    }
}

void QuestionChoiceBody::setHint(const QString& hint)
{
    // Once a hint has shown, its line stays reserved (with the last text) while it is hidden:
    // the button below does not move as picks come and go.
    if (!hint.isEmpty()) {
        m_hint->setText(hint);
        for (QWidget* part : {static_cast<QWidget*>(m_hint), static_cast<QWidget*>(m_hintGap)}) {
            QSizePolicy policy = part->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            part->setSizePolicy(policy);
        }
    }
    m_hint->setVisible(!hint.isEmpty());
    m_hintGap->setVisible(!hint.isEmpty());
}

QString QuestionChoiceBody::hint() const
{
    return m_hint->isVisibleTo(this) ? m_hint->text() : QString();
}

QString QuestionChoiceBody::otherText() const
{
    return m_other ? m_other->text() : QString();
}
