#include "widgets/proposals/prerequisite_card_parts.h"

#include "models/message.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/json_read.h"
#include "widgets/chat/link_cards/chat_link_environment.h"

#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <exception>

namespace PrerequisiteCardParts {

QString payloadText(const nlohmann::ordered_json& payload, const char* key)
{
    return JsonRead::lenientText(payload, key).value_or(QString()).trimmed();
}

const nlohmann::ordered_json* payloadObject(const Message& message)
{
    if (!message.metadata()) {
        return nullptr;
    }
    const nlohmann::ordered_json* payload = message.metadata()->find("payload");
    return payload && payload->is_object() ? payload : nullptr;
}

ElegantCard* frame(QVBoxLayout*& column, QWidget* parent)
{
    auto* content = new QWidget;
    column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* card = new ElegantCard(content, parent);
    card->setAccent(AppTheme::tokens(card).toneInfo);
    card->setElevation(ElegantElevation::standard);
    return card;
}

QWidget* header(const QString& chipLabel, const QString& sentence)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("prerequisiteHeader"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* chip = new ElegantToneChip(chipLabel, ElegantTone::info, true);
    chip->setObjectName(QStringLiteral("prerequisiteChip"));
    chip->setAccessibleName(chipLabel);
    layout->addWidget(chip, 0, Qt::AlignTop);
    StyledTextLabel* text = secondaryText(sentence);
    text->setObjectName(QStringLiteral("prerequisiteHeaderText"));
    layout->addWidget(text, 1, Qt::AlignVCenter);
    return row;
}

StyledTextLabel* secondaryText(const QString& text)
{
    auto* label = new StyledTextLabel(text, TextStyles::cardText, LabelStyles::muted);
    label->setAccessibleName(text);
    return label;
}

QString saveForLaterNote(const std::optional<QString>& label, bool connected)
{
    if (connected) {
        return QStringLiteral("You're connected. \"Save for later\" locks this plan in.");
    }
    const QString opening =
        QStringLiteral("\"Save for later\" keeps this plan. It starts working once ");
    if (!label) {
        return opening + QStringLiteral("you connect the account.");
    }
    return opening + *label + QStringLiteral(" is connected.");
}

QWidget* failureLine(const QString& text)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("prerequisiteFailure"));
    row->setAccessibleName(text);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const auto red = [](const QWidget* w) { return AppTheme::tokens(w).toneCritical; };
    layout->addWidget(new LineIconView(AppIcons::circleExclamationPoint, 14, red), 0,
                      Qt::AlignVCenter);
    auto* label = new StyledTextLabel(text, TextStyles::cardText, red);
    label->setObjectName(QStringLiteral("prerequisiteFailureText"));
    layout->addWidget(label, 1, Qt::AlignVCenter);
    return row;
}

QWidget* section(const QString& label, QWidget* content)
{
    auto* block = new QWidget;
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ElegantSectionLabel(label));
    layout->addWidget(new ScaledGap(6));
    layout->addWidget(content);
    return block;
}

QWidget* whyBlock(const QString& reason)
{
    if (reason.isEmpty()) {
        return nullptr;
    }
    StyledTextLabel* text = secondaryText(reason);
    text->setObjectName(QStringLiteral("prerequisiteReason"));
    QWidget* block = section(QStringLiteral("Why"), text);
    block->setObjectName(QStringLiteral("prerequisiteWhy"));
    return block;
}

QString identifierWords(const QString& identifier)
{
    QStringList pieces = identifier.split(QLatin1Char('_'));
    for (QString& piece : pieces) {
        if (!piece.isEmpty()) {
            piece[0] = piece.at(0).toUpper();
        }
    }
    return pieces.join(QLatin1Char(' '));
}

void openRoute(const QString& route, const QString& tag)
{
    const ChatLinkEnvironment& environment = ChatLinkEnvironment::current();
    try {
        if (environment.push) {
            environment.push(route);
        }
    } catch (const std::exception& error) {
        debugPrint(lcUi(), QStringLiteral("[") + tag + QStringLiteral("] push failed for ") +
                               route + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    } catch (...) {
        debugPrint(lcUi(),
                   QStringLiteral("[") + tag + QStringLiteral("] push failed for ") + route);
    }
}

bool isWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool openWebAddress(const QString& address, const QString& tag)
{
    if (!isWebAddress(address)) {
        // The scheme only: the address itself may carry a token.
        debugPrint(lcUi(), QStringLiteral("[") + tag + QStringLiteral("] refused to open a ") +
                               QUrl(address).scheme().left(32) + QStringLiteral(": link"));
        return false;
    }
    const ChatLinkEnvironment& environment = ChatLinkEnvironment::current();
    try {
        return environment.launch && environment.launch(QUrl(address, QUrl::StrictMode));
    } catch (const std::exception& error) {
        debugPrint(lcUi(), QStringLiteral("[") + tag +
                               QStringLiteral("] could not open the browser: ") +
                               QString::fromUtf8(error.what()));
    } catch (...) {
        debugPrint(lcUi(),
                   QStringLiteral("[") + tag + QStringLiteral("] could not open the browser"));
    }
    return false;
}

} // namespace PrerequisiteCardParts
