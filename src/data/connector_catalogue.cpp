#include "data/connector_catalogue.h"

namespace ConnectorCatalogueDetail {

ConnectorEntry product(const char* key, const char* title, const char* subtitle,
                       const char* provider, const char* function, const char* tag,
                       const char* icon, bool readOnly = false)
{
    ConnectorEntry entry;
    entry.icon = QString::fromUtf8(icon);
    entry.title = QString::fromUtf8(title);
    entry.subtitle = QString::fromUtf8(subtitle);
    entry.product = QString::fromUtf8(key);
    entry.provider = QString::fromUtf8(provider);
    entry.readOnly = readOnly;
    entry.function = QString::fromUtf8(function);
    entry.providerTag = QString::fromUtf8(tag);
    return entry;
}

ConnectorEntry connector(const char* platform, const char* title, const char* subtitle,
                         const char* function, const char* tag, const char* icon)
{
    ConnectorEntry entry;
    entry.icon = QString::fromUtf8(icon);
    entry.title = QString::fromUtf8(title);
    entry.subtitle = QString::fromUtf8(subtitle);
    entry.platform = QString::fromUtf8(platform);
    entry.function = QString::fromUtf8(function);
    entry.providerTag = QString::fromUtf8(tag);
    return entry;
}

constexpr bool kReadOnly = true;
const char* const kLinkedViaGoogle = "Linked via Google";
const char* const kLinkedViaFacebook = "Linked via Facebook";
const char* const kCloudPick = "Spend, outages, performance and security \u2014 you pick";
const char* const kReadAndSend = "I will read and send mail on your behalf";
const char* const kMeetings = "I will watch your meetings and book new ones";
const char* const kFiles = "I will keep an eye on your files";
const char* const kContacts = "So I know who is who in your network";

QList<QList<ConnectorEntry>> buildGroups()
{
    return {
        {
            product("google_youtube", "YouTube", "Manage channels and upload videos", "google",
                    "social", "google", "youtube"),
            product("google_calendar", "Google Calendar", kLinkedViaGoogle, "google", "calendar",
                    "google", "calendar", kReadOnly),
            product("google_gmail", "Gmail", kLinkedViaGoogle, "google", "email", "google", "email",
                    kReadOnly),
            product("google_ads", "Google Ads", "Manage ad campaigns", "google", "ads", "google",
                    "google"),
        },
        {
            product("meta_facebook", "Facebook", "Manage pages and posts", "facebook", "social",
                    "meta", "facebook"),
            product("meta_instagram", "Instagram", kLinkedViaFacebook, "facebook", "social", "meta",
                    "instagram", kReadOnly),
            product("meta_whatsapp", "WhatsApp", "Business messaging", "facebook", "messaging",
                    "meta", "whatsapp"),
            product("meta_ads", "Meta Ads", "Manage ad campaigns", "facebook", "ads", "meta",
                    "facebook"),
            product("meta_pages_messaging", "Pages Messaging", kLinkedViaFacebook, "facebook",
                    "messaging", "meta", "facebook", kReadOnly),
            product("meta_ig_messaging", "IG Messaging", kLinkedViaFacebook, "facebook",
                    "messaging", "meta", "instagram", kReadOnly),
            product("meta_messenger", "Messenger", kLinkedViaFacebook, "facebook", "messaging",
                    "meta", "messenger", kReadOnly),
        },
        {
            connector("Razorpay", "Razorpay", "Track payments and refunds", "payments", "razorpay",
                      "wallet"),
            product("zoho_books", "Zoho Books", "Track invoices, bills, expenses", "zoho", "books",
                    "zoho", "briefcase"),
            product("zoho_crm", "Zoho CRM", "Track customers and deals", "zoho", "crm", "zoho",
                    "users"),
            product("zoho_people", "Zoho People", "Track employees and HR", "zoho", "hr", "zoho",
                    "userCog"),
            product("zoho_desk", "Zoho Desk", "Track support tickets", "zoho", "support", "zoho",
                    "headphones"),
            product("zoho_projects", "Zoho Projects", "Track projects and milestones", "zoho",
                    "projects", "zoho", "kanban"),
            product("zoho_inventory", "Zoho Inventory", "Track stock and orders", "zoho",
                    "inventory", "zoho", "package"),
            connector("HubSpot", "HubSpot", "I'll watch your contacts and deals", "crm", "hubspot",
                      "users"),
            connector("Mailchimp", "Mailchimp", "I'll keep an eye on your audience and campaigns",
                      "email", "mailchimp", "mailPlus"),
            connector("Twilio", "Twilio", "I'll watch texts sent to your number", "sms", "twilio",
                      "messageCircle"),
            connector("Mailgun", "Mailgun", "I'll watch mail sent to your domain", "email",
                      "mailgun", "mailCheck"),
            connector("Salesforce", "Salesforce", "Connect your Salesforce org", "crm",
                      "salesforce", "cloud"),
            connector("Jira", "Jira", "Connect your Jira site", "projects", "jira", "kanban"),
            connector("Zoom", "Zoom", "I'll write up your Zoom meetings", "meetings", "zoom",
                      "video"),
            connector("WordPress", "WordPress", "Draft and publish on your website", "website",
                      "wordpress", "globe"),
        },
        {
            product("aws_cost", "AWS", kCloudPick, "aws", "cloud", "aws", "cloud"),
            product("gcp_cost", "Google Cloud", kCloudPick, "gcp", "cloud", "gcp", "cloud"),
            product("azure_cost", "Azure", kCloudPick, "azure", "cloud", "azure", "cloud"),
        },
        {
            product("microsoft_outlook", "Outlook Mail", kReadAndSend, "microsoft", "email",
                    "microsoft", "mail"),
            product("microsoft_calendar", "Outlook Calendar", kMeetings, "microsoft", "calendar",
                    "microsoft", "calendar"),
            product("microsoft_onedrive", "OneDrive", kFiles, "microsoft", "files", "microsoft",
                    "cloud"),
            product("microsoft_contacts", "Outlook Contacts", kContacts, "microsoft", "contacts",
                    "microsoft", "contactRound"),
            product("microsoft_teams_meetings", "Microsoft Teams",
                    "I'll write up your Teams meetings", "microsoft", "meetings", "microsoft",
                    "video"),
        },
        {
            product("google_workspace_gmail", "Gmail (Workspace)", kReadAndSend, "google_workspace",
                    "email", "google_workspace", "mail"),
            product("google_workspace_calendar", "Google Calendar (Workspace)", kMeetings,
                    "google_workspace", "calendar", "google_workspace", "calendar"),
            product("google_workspace_drive", "Google Drive", kFiles, "google_workspace", "files",
                    "google_workspace", "cloud"),
            product("google_workspace_contacts", "Google Contacts", kContacts, "google_workspace",
                    "contacts", "google_workspace", "contactRound"),
            product("google_workspace_meet", "Google Meet", "I'll write up your Google Meet calls",
                    "google_workspace", "meetings", "google_workspace", "video"),
        },
        {
            product("google_business_profile", "Google Business Profile",
                    "Reviews on your Google Maps / Business listing", "google_business_profile",
                    "reviews", "google", "mapPin"),
            product("app_store_connect", "App Store Connect", "Reviews on your iOS app",
                    "app_store_connect", "reviews", "apple", "smartphone"),
            product("google_play_console", "Google Play Console", "Reviews on your Android app",
                    "google_play_console", "reviews", "google", "play"),
        },
        {
            connector("Twitter", "Twitter / X", "Post and schedule tweets", "social", "twitter",
                      "x"),
            connector("LinkedIn", "LinkedIn", "Share professional updates", "social", "linkedin",
                      "linkedin"),
            connector("LinkedInCommunity", "LinkedIn Community", "Manage community posts", "social",
                      "linkedin", "linkedin"),
            connector("TikTok", "TikTok", "Share short-form videos", "social", "tiktok", "tiktok"),
            connector("Snapchat", "Snapchat", "Connect your Snapchat account", "social", "snapchat",
                      "snapchat"),
            connector("Reddit", "Reddit", "Engage with communities", "social", "reddit", "reddit"),
        },
        {
            connector("Slack", "Slack", "I'll keep an eye on your channels and DMs", "chat",
                      "slack", "messageSquare"),
            connector("Telegram", "Telegram Bot", "I'll watch your bot's chats", "chat", "telegram",
                      "send"),
            connector("telegram_user", "Telegram (my account)", "I'll watch your own chats and DMs",
                      "chat", "telegram_user", "userRound"),
        },
        {
            connector("alohaa", "Alohaa", "AI-powered calling and voice IVR", "voice", "alohaa",
                      "phone"),
            connector("alohaa_stream", "Alohaa Live Calling", "Live calls where I do the talking",
                      "voice", "alohaa_stream", "phoneCall"),
            connector("bolna", "Bolna", "AI voice agent builder", "voice", "bolna", "mic"),
            connector("gnani", "Gnani", "So I can listen and speak in your customers' language",
                      "voice", "gnani", "audioLines"),
        },
        {
            connector("azure_openai", "Azure OpenAI", "Image generation with your Azure key", "ai",
                      "azure_openai", "cpu"),
            connector("openai", "OpenAI", "Sora video generation with your OpenAI key", "ai",
                      "openai", "bot"),
            connector("heygen", "HeyGen", "AI avatar video generation", "ai", "heygen", "video"),
        },
    };
}

bool isHidden(const ConnectorEntry& entry)
{
    return entry.platform == QStringLiteral("alohaa_stream") ||
           entry.platform == QStringLiteral("gnani");
}

const QMap<QString, QString>& providerTagLabels()
{
    static const QMap<QString, QString> labels{
        {QStringLiteral("google"), QStringLiteral("Google")},
        {QStringLiteral("google_workspace"), QStringLiteral("Google Workspace")},
        {QStringLiteral("apple"), QStringLiteral("Apple")},
        {QStringLiteral("meta"), QStringLiteral("Meta")},
        {QStringLiteral("microsoft"), QStringLiteral("Microsoft 365")},
        {QStringLiteral("twitter"), QStringLiteral("Twitter / X")},
        {QStringLiteral("linkedin"), QStringLiteral("LinkedIn")},
        {QStringLiteral("tiktok"), QStringLiteral("TikTok")},
        {QStringLiteral("snapchat"), QStringLiteral("Snapchat")},
        {QStringLiteral("reddit"), QStringLiteral("Reddit")},
        {QStringLiteral("razorpay"), QStringLiteral("Razorpay")},
        {QStringLiteral("zoho"), QStringLiteral("Zoho")},
        {QStringLiteral("hubspot"), QStringLiteral("HubSpot")},
        {QStringLiteral("mailchimp"), QStringLiteral("Mailchimp")},
        {QStringLiteral("twilio"), QStringLiteral("Twilio")},
        {QStringLiteral("mailgun"), QStringLiteral("Mailgun")},
        {QStringLiteral("salesforce"), QStringLiteral("Salesforce")},
        {QStringLiteral("jira"), QStringLiteral("Jira")},
        {QStringLiteral("zoom"), QStringLiteral("Zoom")},
        {QStringLiteral("wordpress"), QStringLiteral("WordPress")},
        {QStringLiteral("alohaa"), QStringLiteral("Alohaa")},
        {QStringLiteral("alohaa_stream"), QStringLiteral("Alohaa Live Calling")},
        {QStringLiteral("gnani"), QStringLiteral("Gnani")},
        {QStringLiteral("bolna"), QStringLiteral("Bolna")},
        {QStringLiteral("azure_openai"), QStringLiteral("Azure OpenAI")},
        {QStringLiteral("openai"), QStringLiteral("OpenAI")},
        {QStringLiteral("heygen"), QStringLiteral("HeyGen")},
        {QStringLiteral("slack"), QStringLiteral("Slack")},
        {QStringLiteral("telegram"), QStringLiteral("Telegram")},
        {QStringLiteral("telegram_user"), QStringLiteral("Telegram (my account)")},
        {QStringLiteral("aws"), QStringLiteral("AWS")},
        {QStringLiteral("gcp"), QStringLiteral("Google Cloud")},
        {QStringLiteral("azure"), QStringLiteral("Azure")},
    };
    return labels;
}

const QMap<QString, QString>& functionLabels()
{
    static const QMap<QString, QString> labels{
        {QStringLiteral("social"), QStringLiteral("Social")},
        {QStringLiteral("messaging"), QStringLiteral("Messaging")},
        {QStringLiteral("sms"), QStringLiteral("SMS")},
        {QStringLiteral("chat"), QStringLiteral("Chat")},
        {QStringLiteral("reviews"), QStringLiteral("Reviews")},
        {QStringLiteral("email"), QStringLiteral("Email")},
        {QStringLiteral("calendar"), QStringLiteral("Calendar")},
        {QStringLiteral("meetings"), QStringLiteral("Meetings")},
        {QStringLiteral("files"), QStringLiteral("Files")},
        {QStringLiteral("website"), QStringLiteral("Website")},
        {QStringLiteral("contacts"), QStringLiteral("Contacts")},
        {QStringLiteral("ads"), QStringLiteral("Ads")},
        {QStringLiteral("payments"), QStringLiteral("Payments")},
        {QStringLiteral("books"), QStringLiteral("Books")},
        {QStringLiteral("crm"), QStringLiteral("CRM")},
        {QStringLiteral("hr"), QStringLiteral("HR")},
        {QStringLiteral("support"), QStringLiteral("Support")},
        {QStringLiteral("projects"), QStringLiteral("Projects")},
        {QStringLiteral("inventory"), QStringLiteral("Inventory")},
        {QStringLiteral("voice"), QStringLiteral("Voice")},
        {QStringLiteral("ai"), QStringLiteral("AI Models")},
        {QStringLiteral("cloud"), QStringLiteral("Cloud")},
    };
    return labels;
}

QStringList split(const char* words)
{
    return QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace ConnectorCatalogueDetail

namespace ConnectorCatalogue {

const QList<QList<ConnectorEntry>>& groups()
{
    static const QList<QList<ConnectorEntry>> all = ConnectorCatalogueDetail::buildGroups();
    return all;
}

const QList<ConnectorEntry>& entries()
{
    static const QList<ConnectorEntry> flat = [] {
        QList<ConnectorEntry> list;
        for (const QList<ConnectorEntry>& group : groups()) {
            list.append(group);
        }
        return list;
    }();
    return flat;
}

QMap<QString, QList<ConnectorEntry>> groupBy(const QString& key)
{
    const bool byFunction = key == QLatin1String("function");
    QMap<QString, QList<ConnectorEntry>> sections;
    for (const ConnectorEntry& entry : entries()) {
        if (ConnectorCatalogueDetail::isHidden(entry)) {
            continue;
        }
        const QString& section = byFunction ? entry.function : entry.providerTag;
        if (section.isEmpty()) {
            continue;
        }
        sections[section].append(entry);
    }
    return sections;
}

std::optional<ConnectorEntry> entryForKey(const QString& key)
{
    for (const ConnectorEntry& entry : entries()) {
        if (entry.product == key) {
            return entry;
        }
    }
    for (const ConnectorEntry& entry : entries()) {
        if (!entry.product && entry.providerTag == key) {
            return entry;
        }
    }
    return std::nullopt;
}

std::optional<QString> labelForKey(const QString& key)
{
    if (const std::optional<ConnectorEntry> entry = entryForKey(key)) {
        return entry->title;
    }
    return std::nullopt;
}

std::optional<QString> iconForKey(const QString& key)
{
    if (const std::optional<ConnectorEntry> entry = entryForKey(key)) {
        return entry->icon;
    }
    return std::nullopt;
}

const QStringList& providerTagOrder()
{
    static const QStringList order = ConnectorCatalogueDetail::split(
        "google google_workspace apple meta microsoft twitter linkedin tiktok snapchat reddit "
        "razorpay zoho hubspot mailchimp twilio mailgun salesforce jira zoom wordpress alohaa "
        "alohaa_stream gnani bolna azure_openai openai heygen slack telegram telegram_user aws "
        "gcp azure");
    return order;
}

const QStringList& functionOrder()
{
    static const QStringList order = ConnectorCatalogueDetail::split(
        "social messaging sms chat reviews email calendar meetings files website contacts ads "
        "payments books crm hr support projects inventory voice ai cloud");
    return order;
}

QString providerTagLabel(const QString& key)
{
    return ConnectorCatalogueDetail::providerTagLabels().value(key, key).toUpper();
}

QString functionLabel(const QString& key)
{
    return ConnectorCatalogueDetail::functionLabels().value(key, key).toUpper();
}

const QStringList& watchSettingsKeys()
{
    static const QStringList keys = ConnectorCatalogueDetail::split(
        "razorpay hubspot mailchimp twilio mailgun salesforce jira zoho_books zoho_crm "
        "zoho_people zoho_desk zoho_projects zoho_inventory meta_whatsapp meta_pages_messaging "
        "meta_ig_messaging meta_messenger microsoft_outlook microsoft_calendar microsoft_onedrive "
        "microsoft_contacts google_workspace_gmail google_workspace_calendar "
        "google_workspace_drive google_workspace_contacts google_business_profile "
        "app_store_connect google_play_console slack telegram");
    return keys;
}

const QStringList& glyphIconKeys()
{
    static const QStringList keys = ConnectorCatalogueDetail::split(
        "wallet briefcase users userCog headphones kanban package mail mailPlus cloud "
        "contactRound calendar globe mapPin smartphone play messageSquare send userRound "
        "messageCircle mailCheck phone mic phoneCall audioLines cpu bot video link");
    return keys;
}

QString watchKeyOf(const ConnectorEntry& entry)
{
    if (entry.product) {
        return *entry.product;
    }
    return entry.platform.value_or(QString()).toLower();
}

} // namespace ConnectorCatalogue
