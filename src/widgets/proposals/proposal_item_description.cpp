#include "widgets/proposals/proposal_item_description.h"

#include "utils/log_categories.h"
#include "widgets/proposals/read_only_value.h"

#include <QObject>

ProposalFieldsState::ProposalFieldsState(QList<ProposalTextFieldDescription> fields,
                                         QStringList texts)
    : m_fields(std::move(fields))
    , m_texts(std::move(texts))
{
    Q_ASSERT(m_fields.size() == m_texts.size());
}

qsizetype ProposalFieldsState::indexOf(const QString& key) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).key == key) {
            return i;
        }
    }
    return -1;
}

QString ProposalFieldsState::text(const QString& key) const
{
    const qsizetype index = indexOf(key);
    return index < 0 ? QString() : m_texts.at(index);
}

void ProposalFieldsState::setText(const QString& key, const QString& text)
{
    const qsizetype index = indexOf(key);
    if (index >= 0) {
        m_texts[index] = text;
    }
}

ProposalTextField* ProposalFieldsState::textField(const QString& key)
{
    const qsizetype index = indexOf(key);
    if (index < 0) {
        qCWarning(lcUi, "proposal card: no text field \"%s\"", qPrintable(key));
        return new ProposalTextField(QString(), QString());
    }
    const ProposalTextFieldDescription& field = m_fields.at(index);
    auto* control = new ProposalTextField(m_texts.at(index), field.hint, field.options);
    control->editor()->setAccessibleName(field.accessibleName.isEmpty() ? field.label
                                                                        : field.accessibleName);
    const std::weak_ptr<ProposalFieldsState> weak = weak_from_this();
    QObject::connect(control, &ProposalTextField::textEdited, control,
                     [weak, key](const QString& text) {
                         if (const auto state = weak.lock()) {
                             state->setText(key, text);
                         }
                     });
    return control;
}

ProposalFieldSchema ProposalFieldsState::textBlock(const QString& key)
{
    const qsizetype index = indexOf(key);
    const ProposalTextFieldDescription field =
        index < 0 ? ProposalTextFieldDescription{key, QString()} : m_fields.at(index);
    const std::weak_ptr<ProposalFieldsState> weak = weak_from_this();
    return {field.key, field.label, field.description, [weak, key](QWidget*) -> QWidget* {
                const auto state = weak.lock();
                return state ? state->textField(key) : nullptr;
            }};
}

ProposalFieldSchema ProposalFieldsState::editableBlock(const QString& key)
{
    if (isEditing()) {
        return textBlock(key);
    }
    const qsizetype index = indexOf(key);
    return {key, index < 0 ? QString() : m_fields.at(index).label, QString(),
            [value = text(key)](QWidget*) -> QWidget* { return new ReadOnlyValue(value); }};
}
