#include "state/templates/template_rules.h"

#include "services/net/dio_exception.h"
#include "utils/text_controller.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// A getter of a template's content that may throw on a value of the wrong type: read as absent.
std::optional<QString> templateTextOrNone(const std::function<std::optional<QString>()>& read)
{
    try {
        return read();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QStringList templateQuestionsOf(const MessageTemplate& messageTemplate)
{
    try {
        return messageTemplate.voiceQuestionnaire();
    } catch (const std::exception&) {
        return {};
    }
}

// The text a list searches besides the name.
QString templateSearchedText(TemplateChannel channel, const MessageTemplate& t)
{
    switch (channel) {
    case TemplateChannel::email:
        return templateTextOrNone([&] { return t.emailSubject(); }).value_or(QString());
    case TemplateChannel::sms:
        return templateTextOrNone([&] { return t.smsText(); }).value_or(QString());
    case TemplateChannel::voice:
        return templateTextOrNone([&] { return t.voicePersona(); }).value_or(QString());
    case TemplateChannel::whatsApp:
        break;
    }
    return {};
}

QString templateWithLanguage(const QString& text, const QString& language)
{
    const QString name = MessageTemplate::languageDisplayName(language);
    return text.isEmpty() ? name : text + u" \u00b7 "_s + name;
}

} // namespace

namespace TemplateRules {

const TemplateChannelTexts& textsOf(TemplateChannel channel)
{
    static const TemplateChannelTexts kWhatsApp{
        u"/configurations/whatsapp-templates"_s,
        u"WHATSAPP"_s,
        u"meta"_s,
        u"WhatsApp Templates"_s,
        u"whatsapp-templates"_s,
        u"Pre-approved message formats WhatsApp requires before you can start a conversation."_s,
        u"I had trouble loading your templates. Please try again."_s,
        u"No message templates yet"_s,
        u"WhatsApp needs an approved template before you can start a conversation or message "
        u"someone after 24 hours of silence."_s,
        u"Remove this template?"_s,
        u"This removes the template from WhatsApp too. You can't reuse this template's name for "
        u"about a month."_s};
    static const TemplateChannelTexts kEmail{
        u"/configurations/email-templates"_s,
        u"EMAIL"_s,
        u"ses"_s,
        u"Email Templates"_s,
        u"email-templates"_s,
        u"Ready-made email formats you write once and send any time, with blanks for names or "
        u"details."_s,
        u"I had trouble loading your email templates. Please try again."_s,
        u"No email templates yet"_s,
        u"Create a template once and use it across all your email campaigns - with blanks for "
        u"personalised details."_s,
        u"Remove this email template?"_s,
        u"This will permanently remove the template."_s};
    static const TemplateChannelTexts kSms{
        u"/configurations/sms-templates"_s,
        u"SMS"_s,
        u"tyro"_s,
        u"SMS Templates"_s,
        u"sms-templates"_s,
        u"Pre-written SMS formats registered with TRAI. Add a DLT ID to unlock sending."_s,
        u"I had trouble loading your SMS templates. Please try again."_s,
        u"No SMS templates yet"_s,
        u"Create a template and add your DLT registration ID to start sending SMS messages."_s,
        u"Remove this SMS template?"_s,
        u"This will permanently remove the template."_s};
    static const TemplateChannelTexts kVoice{
        u"/configurations/voice-templates"_s,
        u"VOICE"_s,
        u"bolna"_s,
        u"Voice Templates"_s,
        u"voice-templates"_s,
        u"What the AI says and asks when it makes calls for you, so every call follows your "
        u"plan."_s,
        u"I had trouble loading your voice templates. Please try again."_s,
        u"No voice templates yet"_s,
        u"Create a template to shape how the AI introduces itself and what it asks on every "
        u"call."_s,
        u"Remove this voice template?"_s,
        u"This will permanently remove the template."_s};
    switch (channel) {
    case TemplateChannel::whatsApp:
        return kWhatsApp;
    case TemplateChannel::email:
        return kEmail;
    case TemplateChannel::sms:
        return kSms;
    case TemplateChannel::voice:
        break;
    }
    return kVoice;
}

QList<qint64> extractPlaceholderIndices(const QString& text)
{
    static const QRegularExpression kBlank(u"\\{\\{(\\d+)\\}\\}"_s);
    QList<qint64> indices;
    auto matches = kBlank.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        bool ok = false;
        const qlonglong value = match.captured(1).toLongLong(&ok);
        // A run of digits too long for 64 bits counts 0.
        if (!ok || value <= 0) {
            continue;
        }
        if (!indices.contains(value)) {
            indices.append(value);
        }
    }
    std::sort(indices.begin(), indices.end());
    return indices;
}

BlankInsertion insertBlank(const QString& text, int selectionStart, int selectionEnd)
{
    const QList<qint64> present = extractPlaceholderIndices(text);
    qint64 next = 1;
    if (!present.isEmpty()) {
        next = present.last() == std::numeric_limits<qint64>::max() ? present.last()
                                                                    : present.last() + 1;
    }
    const QString token = u"{{"_s + QString::number(next) + u"}}"_s;
    const int start = std::min(selectionStart, selectionEnd);
    const int end = std::max(selectionStart, selectionEnd);
    if (start < 0 || end > text.size()) {
        return {text + token, int(text.size() + token.size())};
    }
    QString result = text;
    result.replace(start, end - start, token);
    return {result, int(start + token.size())};
}

int insertBlankIntoController(TextController& controller, int selectionStart, int selectionEnd)
{
    const BlankInsertion insertion = insertBlank(controller.text(), selectionStart, selectionEnd);
    controller.setText(insertion.text);
    return insertion.caret;
}

QString statusWireName(MessageTemplateStatus status)
{
    switch (status) {
    case MessageTemplateStatus::draft:
        return u"DRAFT"_s;
    case MessageTemplateStatus::pendingApproval:
        return u"PENDING_APPROVAL"_s;
    case MessageTemplateStatus::approved:
        return u"APPROVED"_s;
    case MessageTemplateStatus::rejected:
        return u"REJECTED"_s;
    case MessageTemplateStatus::paused:
        return u"PAUSED"_s;
    case MessageTemplateStatus::failed:
        break;
    }
    return u"FAILED"_s;
}

QString defaultStatusLabel(MessageTemplateStatus status)
{
    switch (status) {
    case MessageTemplateStatus::draft:
        return u"Draft"_s;
    case MessageTemplateStatus::pendingApproval:
        return u"Waiting for WhatsApp review"_s;
    case MessageTemplateStatus::approved:
        return u"Ready to use"_s;
    case MessageTemplateStatus::rejected:
        return u"Not approved"_s;
    case MessageTemplateStatus::paused:
        return u"Temporarily paused"_s;
    case MessageTemplateStatus::failed:
        break;
    }
    return u"Unavailable"_s;
}

QString editEntryLabel(MessageTemplateStatus status)
{
    return status == MessageTemplateStatus::pendingApproval ? u"Edit (review in progress)"_s
                                                            : u"Edit"_s;
}

bool canEdit(TemplateChannel channel, MessageTemplateStatus status)
{
    switch (status) {
    case MessageTemplateStatus::approved:
    case MessageTemplateStatus::rejected:
    case MessageTemplateStatus::paused:
        return true;
    case MessageTemplateStatus::draft:
        return channel == TemplateChannel::sms;
    case MessageTemplateStatus::pendingApproval:
    case MessageTemplateStatus::failed:
        break;
    }
    return false;
}

QString cutSubtitle(const QString& text)
{
    constexpr int kLimit = 60;
    if (text.size() <= kLimit) {
        return text;
    }
    int cut = kLimit;
    if (text.at(cut - 1).isHighSurrogate()) {
        --cut;
    }
    return text.left(cut) + u"..."_s;
}

QString subtitle(TemplateChannel channel, const MessageTemplate& t)
{
    switch (channel) {
    case TemplateChannel::whatsApp: {
        const QString category = t.categoryDisplayName();
        const QString language = MessageTemplate::languageDisplayName(t.language());
        return category.isEmpty() ? language : language + u" \u00b7 "_s + category;
    }
    case TemplateChannel::email:
        return templateWithLanguage(cutSubtitle(templateSearchedText(channel, t)), t.language());
    case TemplateChannel::sms: {
        const QString text = cutSubtitle(templateSearchedText(channel, t));
        return text.isEmpty() ? MessageTemplate::languageDisplayName(t.language()) : text;
    }
    case TemplateChannel::voice:
        break;
    }
    QString lead = templateSearchedText(channel, t);
    if (lead.isEmpty()) {
        const QStringList questions = templateQuestionsOf(t);
        lead = questions.isEmpty() ? QString() : questions.first();
    }
    return templateWithLanguage(cutSubtitle(lead), t.language());
}

std::optional<QString> statusLabel(TemplateChannel channel, const MessageTemplate& t)
{
    if (channel == TemplateChannel::whatsApp) {
        return std::nullopt;
    }
    if (t.status() == MessageTemplateStatus::approved) {
        return u"Ready to use"_s;
    }
    if (channel == TemplateChannel::sms && t.status() == MessageTemplateStatus::draft) {
        return u"Waiting for approval ID"_s;
    }
    return std::nullopt;
}

std::optional<QString> statusTooltip(TemplateChannel channel, const MessageTemplate& t)
{
    if (channel == TemplateChannel::sms && t.status() == MessageTemplateStatus::draft) {
        return u"SMS in India needs a DLT-approved template ID before it can be sent."_s;
    }
    return std::nullopt;
}

TemplateListKey listKey(TemplateChannel channel, const MessageTemplate& t)
{
    return {t.templateName().toLower(), templateSearchedText(channel, t).toLower(),
            statusWireName(t.status()), t.createdAt()};
}

QList<qsizetype> displayedIndices(const QList<TemplateListKey>& keys, const QString& query,
                                  TemplateSort sort, const std::optional<QString>& statusFilter)
{
    const QString needle = query.trimmed().toLower();
    QList<qsizetype> shown;
    shown.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const TemplateListKey& key = keys.at(i);
        if (!needle.isEmpty() && !key.name.contains(needle) && !key.searched.contains(needle)) {
            continue;
        }
        if (statusFilter && key.status != *statusFilter) {
            continue;
        }
        shown.append(i);
    }
    if (sort == TemplateSort::nameAscending) {
        std::stable_sort(shown.begin(), shown.end(), [&keys](qsizetype a, qsizetype b) {
            return QString::compare(keys.at(a).name, keys.at(b).name, Qt::CaseSensitive) < 0;
        });
    } else {
        std::stable_sort(shown.begin(), shown.end(), [&keys](qsizetype a, qsizetype b) {
            return keys.at(a).createdAt > keys.at(b).createdAt;
        });
    }
    return shown;
}

QList<MessageTemplate> displayed(TemplateChannel channel, const QList<MessageTemplate>& templates,
                                 const QString& query, TemplateSort sort,
                                 const std::optional<QString>& statusFilter)
{
    QList<TemplateListKey> keys;
    keys.reserve(templates.size());
    for (const MessageTemplate& t : templates) {
        keys.append(listKey(channel, t));
    }
    QList<MessageTemplate> shown;
    for (const qsizetype index : displayedIndices(keys, query, sort, statusFilter)) {
        shown.append(templates.at(index));
    }
    return shown;
}

QList<std::pair<std::optional<QString>, QString>> statusFilters(TemplateChannel channel)
{
    switch (channel) {
    case TemplateChannel::whatsApp:
        return {{std::nullopt, u"All statuses"_s},
                {u"APPROVED"_s, u"Ready to use"_s},
                {u"PENDING_APPROVAL"_s, u"Waiting for WhatsApp review"_s},
                {u"REJECTED"_s, u"Not approved"_s},
                {u"PAUSED"_s, u"Temporarily paused"_s}};
    case TemplateChannel::sms:
        return {{std::nullopt, u"All statuses"_s},
                {u"APPROVED"_s, u"Ready to use"_s},
                {u"DRAFT"_s, u"Waiting for approval ID"_s}};
    case TemplateChannel::email:
    case TemplateChannel::voice:
        break;
    }
    return {};
}

const QList<std::pair<QString, QString>>& languages()
{
    static const QList<std::pair<QString, QString>> kLanguages{
        {u"en"_s, u"English"_s}, {u"en_US"_s, u"English (US)"_s}, {u"en_GB"_s, u"English (UK)"_s},
        {u"hi"_s, u"Hindi"_s},   {u"bn"_s, u"Bengali"_s},         {u"ta"_s, u"Tamil"_s},
        {u"te"_s, u"Telugu"_s},  {u"mr"_s, u"Marathi"_s},         {u"gu"_s, u"Gujarati"_s},
        {u"kn"_s, u"Kannada"_s}, {u"ml"_s, u"Malayalam"_s},       {u"pa"_s, u"Punjabi"_s},
        {u"es"_s, u"Spanish"_s}, {u"ar"_s, u"Arabic"_s}};
    return kLanguages;
}

QString languagePickerName(const QString& code)
{
    for (const auto& [known, name] : languages()) {
        if (known == code) {
            return name;
        }
    }
    return code;
}

QString failureText(const std::exception_ptr& error)
{
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const DioException& dio) {
        QString text = dio.message();
        if (dio.response()) {
            text += u" "_s + QString::fromUtf8(dio.response()->bytes());
        }
        return text;
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
    }
    return {};
}

QString extractErrorMessage(const QString& failureText)
{
    static const QRegularExpression kMessage(u"\"message\"\\s*:\\s*\"([^\"]+)\""_s);
    const QRegularExpressionMatch match = kMessage.match(failureText);
    if (match.hasMatch()) {
        return match.captured(1);
    }
    return u"Something went wrong. Please check your details and try again."_s;
}

QString keepNameCharacters(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_') {
            kept.append(c);
        }
    }
    return kept;
}

QList<std::pair<QString, QString>> callerDefaults(const QList<std::pair<QString, QString>>& rows)
{
    QList<std::pair<QString, QString>> entries;
    for (const auto& [rawLabel, rawValue] : rows) {
        const QString label = rawLabel.trimmed();
        if (label.isEmpty()) {
            continue;
        }
        const QString value = rawValue.trimmed();
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const auto& entry) { return entry.first == label; });
        if (found != entries.end()) {
            found->second = value;
        } else {
            entries.append({label, value});
        }
    }
    return entries;
}

} // namespace TemplateRules
