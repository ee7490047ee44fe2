#include "state/messaging_inbox_controller.h"

#include "services/net/logged_call.h"
#include "services/rest/messaging/sm_account_service.h"
#include "services/rest/messaging/social_messaging_service.h"
#include "services/rest/messaging/whatsapp_messaging_service.h"
#include "utils/async_errors.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/timestamp.h"
#include "utils/uri_components.h"

#include <QDateTime>
#include <QPointer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace MessagingInboxParts {

QString textAt(const JsonObject& object, const char* key)
{
    const nlohmann::ordered_json& json = object.json();
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string()) {
        return {};
    }
    return QString::fromStdString(found->get<std::string>());
}

QString accountsText(const QList<SMAccount>& accounts)
{
    QStringList parts;
    for (const SMAccount& account : accounts) {
        parts << account.platform + u'(' + account.platformUserId.value_or(QString()) + u')';
    }
    return u'[' + parts.join(u", "_s) + u']';
}

// What one load collects while its fetches answer.
struct LoadRun {
    QList<SocialConversation> collected;
};

} // namespace MessagingInboxParts

MessagingInboxController::MessagingInboxController(QObject* parent)
    : QObject(parent)
{
}

MessagingInboxController::~MessagingInboxController() = default;

QStringList MessagingInboxController::platformCodes()
{
    return {u"FACEBOOK"_s, u"INSTAGRAM"_s, u"TWITTER"_s, u"WHATSAPP"_s, u"TELEGRAM"_s};
}

QString MessagingInboxController::platformLabel(const QString& code)
{
    if (code == u"FACEBOOK"_s) {
        return u"Messenger"_s;
    }
    if (code == u"INSTAGRAM"_s) {
        return u"Instagram"_s;
    }
    if (code == u"TWITTER"_s) {
        return u"Twitter"_s;
    }
    if (code == u"WHATSAPP"_s) {
        return u"WhatsApp"_s;
    }
    if (code == u"TELEGRAM"_s) {
        return u"Telegram"_s;
    }
    return code;
}

QString MessagingInboxController::platformIconAsset(const QString& code)
{
    static const QHash<QString, QString> assets{{u"FACEBOOK"_s, u"facebook"_s},
                                                {u"INSTAGRAM"_s, u"instagram"_s},
                                                {u"TWITTER"_s, u"x"_s},
                                                {u"WHATSAPP"_s, u"whatsapp"_s},
                                                {u"TELEGRAM"_s, u"telegram"_s}};
    const auto found = assets.constFind(code);
    return found == assets.constEnd() ? QString() : u"assets/icons/"_s + *found + u".svg"_s;
}

bool MessagingInboxController::isSupportedPlatform(const QString& code)
{
    return code == u"FACEBOOK"_s || code == u"INSTAGRAM"_s || code == u"WHATSAPP"_s;
}

QString MessagingInboxController::accountKey(const SMAccount& account)
{
    if (account.platform.toUpper() == u"WHATSAPP"_s) {
        return kWhatsAppKey;
    }
    return account.platform.toLower() + u':' + account.platformUserId.value_or(QString());
}

QString MessagingInboxController::conversationKey(const SocialConversation& conversation)
{
    if (conversation.platform.toLower() == u"whatsapp"_s) {
        return kWhatsAppKey;
    }
    return conversation.platform.toLower() + u':' +
           conversation.sourceIgAccountId.value_or(conversation.pageId);
}

QList<SocialConversation>
MessagingInboxController::sortedNewestFirst(QList<SocialConversation> list)
{
    const qint64 floor = QDateTime(QDate(2000, 1, 1), QTime(0, 0)).toMSecsSinceEpoch() * 1000;
    const auto timeOf = [floor](const SocialConversation& c) {
        if (!c.updatedTime) {
            return floor;
        }
        const std::optional<Timestamp> parsed = Timestamp::parseIso8601(*c.updatedTime);
        return parsed ? parsed->toMicrosSinceEpoch() : floor;
    };
    std::stable_sort(list.begin(), list.end(),
                     [&timeOf](const SocialConversation& a, const SocialConversation& b) {
                         return timeOf(a) > timeOf(b);
                     });
    return list;
}

QString MessagingInboxController::relativeTime(const std::optional<QString>& updatedTime)
{
    if (!updatedTime) {
        return {};
    }
    const std::optional<Timestamp> parsed = Timestamp::parseIso8601(*updatedTime);
    if (!parsed) {
        return {};
    }
    const qint64 seconds = (Clock::nowMicros() - parsed->toMicrosSinceEpoch()) / 1000000;
    if (seconds < 60) {
        return u"Just now"_s;
    }
    if (seconds < 3600) {
        return QString::number(seconds / 60) + u"m ago"_s;
    }
    if (seconds < 86400) {
        return QString::number(seconds / 3600) + u"h ago"_s;
    }
    if (seconds < 7 * 86400) {
        return QString::number(seconds / 86400) + u"d ago"_s;
    }
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = parsed->toQDateTime().toLocalTime().date();
    return QStringLiteral("%1 %2")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months[date.month() - 1]));
}

bool MessagingInboxController::isUnsupportedSelected() const
{
    return !m_platforms.isEmpty() &&
           std::none_of(m_platforms.begin(), m_platforms.end(), isSupportedPlatform);
}

QString MessagingInboxController::comingSoonText() const
{
    QStringList labels;
    for (const QString& code : m_platforms) {
        labels << platformLabel(code);
    }
    return labels.join(u" and "_s) + u" messaging coming soon"_s;
}

QList<SocialConversation> MessagingInboxController::filteredConversations() const
{
    if (m_accountKeys.isEmpty()) {
        return m_conversations;
    }
    QList<SocialConversation> shown;
    for (const SocialConversation& conversation : m_conversations) {
        if (m_accountKeys.contains(conversationKey(conversation))) {
            shown.append(conversation);
        }
    }
    return shown;
}

std::optional<QString> MessagingInboxController::firstPhoneOf(const SMAccount& account)
{
    if (!account.metadata) {
        return std::nullopt;
    }
    const nlohmann::ordered_json& json = account.metadata->json();
    const auto phones = json.find("phoneNumbers");
    if (phones == json.end() || !phones->is_array()) {
        return std::nullopt;
    }
    for (const auto& phone : *phones) {
        if (phone.is_object()) {
            const auto shown = phone.find("displayPhoneNumber");
            if (shown != phone.end() && shown->is_string()) {
                return QString::fromStdString(shown->get<std::string>());
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

QList<MessagingAccountOption> MessagingInboxController::accountOptions() const
{
    const QStringList considered = m_platforms.isEmpty()
                                       ? QStringList{u"FACEBOOK"_s, u"INSTAGRAM"_s, u"WHATSAPP"_s}
                                       : m_platforms;
    QList<MessagingAccountOption> options;
    const auto has = [&options](const QString& key) {
        return std::any_of(options.begin(), options.end(),
                           [&key](const MessagingAccountOption& o) { return o.key == key; });
    };
    for (const SMAccount& account : m_accounts) {
        const QString platform = account.platform.toUpper();
        if (!considered.contains(platform) || !account.platformUserId ||
            account.platformUserId->isEmpty()) {
            continue;
        }
        if (platform != u"WHATSAPP"_s) {
            options.append({accountKey(account),
                            account.displayName.value_or(*account.platformUserId), platform});
            continue;
        }
        if (has(kWhatsAppKey)) {
            continue;
        }
        const std::optional<QString> phone = firstPhoneOf(account);
        options.append(
            {kWhatsAppKey, phone.value_or(account.displayName.value_or(u"WhatsApp"_s)), platform});
    }
    if (considered.contains(u"WHATSAPP"_s) && !has(kWhatsAppKey)) {
        options.append({kWhatsAppKey, u"WhatsApp"_s, u"WHATSAPP"_s});
    }
    return options;
}

const SMAccount* MessagingInboxController::firstWhatsApp() const
{
    for (const SMAccount& account : m_accounts) {
        if (account.platform.toUpper() == u"WHATSAPP"_s) {
            return &account;
        }
    }
    return nullptr;
}

std::optional<QString> MessagingInboxController::accountLabelForKey(const QString& key) const
{
    if (key == kWhatsAppKey) {
        const SMAccount* whatsapp = firstWhatsApp();
        if (!whatsapp) {
            return u"WhatsApp"_s;
        }
        return firstPhoneOf(*whatsapp).value_or(whatsapp->displayName.value_or(u"WhatsApp"_s));
    }
    const qsizetype colon = key.indexOf(u':');
    if (colon < 0) {
        return std::nullopt;
    }
    const QString id = key.mid(colon + 1);
    for (const SMAccount& account : m_accounts) {
        if (account.platformUserId == id) {
            return account.displayName ? account.displayName : account.username;
        }
    }
    return std::nullopt;
}

std::optional<QString>
MessagingInboxController::resolveAccountLabel(const SocialConversation& conversation) const
{
    if (conversation.platform.toLower() == u"whatsapp"_s) {
        const SMAccount* whatsapp = firstWhatsApp();
        if (!whatsapp) {
            return std::nullopt;
        }
        if (const std::optional<QString> phone = firstPhoneOf(*whatsapp)) {
            return phone;
        }
        return whatsapp->displayName;
    }
    const QString id = conversation.sourceIgAccountId.value_or(conversation.pageId);
    for (const SMAccount& account : m_accounts) {
        if (account.platformUserId == id) {
            return account.displayName ? account.displayName : account.username;
        }
    }
    return std::nullopt;
}

QString MessagingInboxController::platformPillLabel() const
{
    if (m_platforms.isEmpty()) {
        return u"All platforms"_s;
    }
    if (m_platforms.size() == 1) {
        return platformLabel(m_platforms.first());
    }
    return QString::number(m_platforms.size()) + u" platforms"_s;
}

QString MessagingInboxController::accountPillLabel() const
{
    if (m_accountKeys.isEmpty()) {
        return u"All accounts"_s;
    }
    if (m_accountKeys.size() == 1) {
        return accountLabelForKey(m_accountKeys.first()).value_or(u"All accounts"_s);
    }
    return QString::number(m_accountKeys.size()) + u" accounts"_s;
}

QString MessagingInboxController::threadLocation(const SocialConversation& conversation)
{
    using UriComponents::encodePathComponent;
    using UriComponents::encodeQueryComponent;
    QString location = u"/messaging/"_s + encodePathComponent(conversation.id) + u"?platform="_s +
                       encodeQueryComponent(conversation.platform) + u"&pageId="_s +
                       encodeQueryComponent(conversation.pageId);
    if (const std::optional<QString> recipient = conversation.recipientId()) {
        location += u"&recipientId="_s + encodeQueryComponent(*recipient);
    }
    if (conversation.sourceIgAccountId) {
        location += u"&igAccountId="_s + encodeQueryComponent(*conversation.sourceIgAccountId);
    }
    location += u"&name="_s + encodeQueryComponent(conversation.displayName());
    return location;
}

QCoro::Task<void> MessagingInboxController::loadAccounts(bool refresh)
{
    QPointer<MessagingInboxController> self(this);
    if (refresh) {
        m_cache.clear();
        m_accountsLoading = true;
        m_accountsError.reset();
        Q_EMIT changed();
    }
    try {
        // Both categories at once; either failing fails the load.
        QCoro::Task<QList<SMAccount>> social = SMAccountService::getAccounts(u"SOCIAL"_s);
        QCoro::Task<QList<SMAccount>> whatsapp = SMAccountService::getAccounts(u"WHATSAPP"_s);
        QList<SMAccount> all = co_await std::move(social);
        QList<SMAccount> numbers = co_await std::move(whatsapp);
        if (!self) {
            co_return;
        }
        all.append(numbers);
        debugPrint(lcContent(),
                   u"[Messaging] All accounts: "_s + MessagingInboxParts::accountsText(all));
        QList<SMAccount> kept;
        for (const SMAccount& account : all) {
            const QString platform = account.platform.toUpper();
            if (!isSupportedPlatform(platform)) {
                continue;
            }
            // A Facebook account that carries its pages stands for the user, not a page.
            if (platform == u"FACEBOOK"_s && account.metadata) {
                const nlohmann::ordered_json& json = account.metadata->json();
                const auto pages = json.find("pages");
                if (pages != json.end() && !pages->is_null()) {
                    continue;
                }
            }
            kept.append(account);
        }
        debugPrint(lcContent(), u"[Messaging] Filtered messaging accounts: "_s +
                                    MessagingInboxParts::accountsText(kept));
        m_accounts = std::move(kept);
        m_accountsLoading = false;
        Q_EMIT changed();
    } catch (...) {
        if (self) {
            m_accountsError = u"Failed to load accounts"_s;
            m_accountsLoading = false;
            Q_EMIT changed();
        }
        co_return;
    }
    AsyncErrors::detach(loadConversations());
}

void MessagingInboxController::togglePlatform(const QString& code)
{
    if (m_platforms.contains(code)) {
        m_platforms.removeAll(code);
    } else {
        m_platforms.append(code);
    }
    if (!m_platforms.isEmpty()) {
        QStringList kept;
        for (const QString& key : m_accountKeys) {
            if (key == kWhatsAppKey) {
                if (m_platforms.contains(u"WHATSAPP"_s)) {
                    kept << key;
                }
                continue;
            }
            const qsizetype colon = key.indexOf(u':');
            if (colon < 0 || m_platforms.contains(key.left(colon).toUpper())) {
                kept << key;
            }
        }
        m_accountKeys = kept;
    }
    Q_EMIT changed();
    AsyncErrors::detach(loadConversations());
}

void MessagingInboxController::toggleAccount(const QString& key)
{
    if (m_accountKeys.contains(key)) {
        m_accountKeys.removeAll(key);
    } else {
        m_accountKeys.append(key);
    }
    Q_EMIT changed();
}

bool MessagingInboxController::isFresh(const QString& key) const
{
    const auto found = m_cache.constFind(key);
    return found != m_cache.constEnd() && Clock::nowMillis() - found->fetchedAt < kCacheMillis;
}

QCoro::Task<QList<SocialConversation>> MessagingInboxController::fetchForAccount(SMAccount account)
{
    const QString userId = account.platformUserId.value_or(QString());
    const QString key = account.platform + u':' + userId;
    if (isFresh(key)) {
        co_return m_cache.value(key).conversations;
    }
    std::optional<QString> igAccountId;
    QString pageId = userId;
    if (account.platform.toUpper() == u"INSTAGRAM"_s) {
        const QString linked =
            account.metadata
                ? MessagingInboxParts::textAt(*account.metadata, "linkedFacebookPageId")
                : QString();
        if (linked.isEmpty()) {
            debugPrint(lcContent(), u"[MessagingPage] IG account "_s + userId +
                                        u" has no linkedFacebookPageId — skipping"_s);
            co_return QList<SocialConversation>();
        }
        pageId = linked;
        igAccountId = userId;
    }
    QPointer<MessagingInboxController> self(this);
    const QString platform = account.platform.toLower();
    SocialConversationsResponse reply =
        co_await SocialMessagingService::getConversations(igAccountId, pageId, platform);
    // Even a superseded load fills the cache.
    if (self) {
        m_cache.insert(key, CacheEntry{reply.data, Clock::nowMillis()});
    }
    co_return reply.data;
}

QCoro::Task<QList<SocialConversation>> MessagingInboxController::fetchWhatsApp()
{
    if (isFresh(kWhatsAppKey)) {
        co_return m_cache.value(kWhatsAppKey).conversations;
    }
    QPointer<MessagingInboxController> self(this);
    SocialConversationsResponse reply = co_await WhatsAppMessagingService::getConversations();
    if (self) {
        m_cache.insert(kWhatsAppKey, CacheEntry{reply.data, Clock::nowMillis()});
    }
    co_return reply.data;
}

QCoro::Task<void> MessagingInboxController::loadConversations()
{
    const quint64 generation = ++m_generation;
    const bool unsupported = isUnsupportedSelected();
    debugPrint(lcContent(), u"[Messaging] Loading conversations for platforms: ["_s +
                                m_platforms.join(u", "_s) + u"], isUnsupported: "_s +
                                (unsupported ? u"true"_s : u"false"_s) + u" (gen="_s +
                                QString::number(generation) + u')');
    if (unsupported) {
        debugPrint(lcContent(),
                   u"[Messaging] All selected platforms are unsupported, showing coming soon"_s);
        m_conversations.clear();
        m_conversationsLoading = false;
        Q_EMIT changed();
        co_return;
    }
    QList<SMAccount> toLoad;
    for (const SMAccount& account : m_accounts) {
        if (m_platforms.isEmpty() || m_platforms.contains(account.platform.toUpper())) {
            toLoad.append(account);
        }
    }
    const bool withWhatsApp = m_platforms.isEmpty() || m_platforms.contains(u"WHATSAPP"_s);
    if (toLoad.isEmpty() && !withWhatsApp) {
        m_conversations.clear();
        m_conversationsLoading = false;
        Q_EMIT changed();
        co_return;
    }
    QList<SMAccount> perAccount;
    for (const SMAccount& account : toLoad) {
        if (account.platformUserId && !account.platformUserId->isEmpty() &&
            account.platform.toUpper() != u"WHATSAPP"_s) {
            perAccount.append(account);
        }
    }
    bool allFresh = !withWhatsApp || isFresh(kWhatsAppKey);
    for (const SMAccount& account : perAccount) {
        allFresh = allFresh &&
                   isFresh(account.platform + u':' + account.platformUserId.value_or(QString()));
    }
    if (!allFresh) {
        m_conversationsLoading = true;
        m_conversations.clear();
        Q_EMIT changed();
    }

    QPointer<MessagingInboxController> self(this);
    auto run = std::make_shared<MessagingInboxParts::LoadRun>();
    // Each fetch starts at once; as it answers, its conversations join the list.
    const auto collect = [self, run, generation](QCoro::Task<QList<SocialConversation>> fetch,
                                                 const QString& what) {
        return RestCall::orNothing(RestCall::guarded(
            RestCall::FailureLine{&lcContent(), u"[Messaging] "_s + what}.atDebugLevel(),
            [self, run, generation, fetch = std::move(fetch)]() mutable -> QCoro::Task<void> {
                QList<SocialConversation> found = co_await std::move(fetch);
                if (self && generation == self->m_generation) {
                    run->collected.append(found);
                    self->mergeAndUpdate(run->collected, generation);
                }
            }));
    };
    std::vector<QCoro::Task<void>> fetches;
    for (const SMAccount& account : perAccount) {
        fetches.push_back(collect(fetchForAccount(account), u"Error loading conversations for "_s +
                                                                account.platform + u": "_s));
    }
    if (withWhatsApp) {
        fetches.push_back(collect(fetchWhatsApp(), u"Error loading WhatsApp conversations: "_s));
    }
    for (QCoro::Task<void>& fetch : fetches) {
        co_await std::move(fetch);
    }
    if (self) {
        mergeAndUpdate(run->collected, generation);
    }
}

void MessagingInboxController::mergeAndUpdate(const QList<SocialConversation>& list,
                                              quint64 generation)
{
    // Results of a superseded load are dropped.
    if (generation != m_generation) {
        return;
    }
    m_conversations = sortedNewestFirst(list);
    m_conversationsLoading = false;
    Q_EMIT changed();
}
