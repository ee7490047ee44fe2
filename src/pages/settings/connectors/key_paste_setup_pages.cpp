#include "pages/settings/connectors/key_paste_setup_pages.h"

namespace KeyPasteSetupPagesDetail {

const QString kComeBack = QStringLiteral("Come back here and paste it");
const QString kPasteKey = QStringLiteral("Paste your API key");
const QString kApiKey = QStringLiteral("API Key");
const QString kAlohaaDashboard = QStringLiteral("app.alohaa.ai");
const QString kAzureEndpointExample = QStringLiteral("https://your-resource.openai.azure.com");

ApiKeyConnectorSpec openAi()
{
    return {
        QStringLiteral("Connect OpenAI"),
        QStringLiteral("openai"),
        QStringLiteral("VIDEO_GEN"),
        QStringLiteral("Get your OpenAI API key"),
        QStringLiteral("Walk through these on the OpenAI platform. Keep this screen open \u2014 "
                       "you'll come back to paste the key."),
        {{QStringLiteral("Sign in to platform.openai.com"),
          QStringLiteral("Use your OpenAI account credentials.")},
         {QStringLiteral("Open API Keys in the left navigation"),
          QStringLiteral("Find the API Keys section in the sidebar.")},
         {QStringLiteral("Click Create new secret key"),
          QStringLiteral("Give it a name so you can identify it later.")},
         {QStringLiteral("Copy the key \u2014 you can only see it once"),
          QStringLiteral("OpenAI shows the key only once. Copy it before closing the dialog.")},
         {kComeBack, QStringLiteral("Paste your secret key on the next screen.")}},
        kPasteKey,
        QStringLiteral("Paste the secret key you generated on the OpenAI platform."),
        kApiKey,
        QStringLiteral("sk-..."),
        QStringLiteral("Your key is stored encrypted. If you ever need to revoke it, do so from "
                       "the OpenAI platform."),
        QStringLiteral("OpenAI connected"),
        QStringLiteral("I can now generate Sora videos using your OpenAI key."),
    };
}

ApiKeyConnectorSpec heygen()
{
    return {
        QStringLiteral("Connect HeyGen"),
        QStringLiteral("heygen"),
        QStringLiteral("VIDEO_GEN"),
        QStringLiteral("Get your HeyGen API token"),
        QStringLiteral("Walk through these in your HeyGen account. Keep this screen open \u2014 "
                       "you'll come back to paste the key."),
        {{QStringLiteral("Sign in to HeyGen"), QStringLiteral("app.heygen.com")},
         {QStringLiteral("Click your profile \u2192 API Token"),
          QStringLiteral("Open your profile menu and navigate to the API Token section.")},
         {QStringLiteral("Copy your API token"),
          QStringLiteral("Copy the token shown on that page.")},
         {kComeBack, QStringLiteral("Paste your API token on the next screen.")}},
        QStringLiteral("Paste your API token"),
        QStringLiteral("Paste the API token you copied from your HeyGen profile."),
        kApiKey,
        QStringLiteral("your heygen api token"),
        QStringLiteral(
            "Your key is stored encrypted. Revoke it from the HeyGen dashboard anytime."),
        QStringLiteral("HeyGen connected"),
        QStringLiteral("I can now create AI avatar videos using your account."),
    };
}

ApiKeyConnectorSpec bolna()
{
    return {
        QStringLiteral("Connect Bolna"),
        QStringLiteral("bolna"),
        QStringLiteral("VOICE"),
        QStringLiteral("Get your Bolna API key"),
        QStringLiteral("Walk through these in your Bolna dashboard. Keep this screen open \u2014 "
                       "you'll come back to paste the key."),
        {{QStringLiteral("Sign in to your Bolna dashboard"), QStringLiteral("platform.bolna.ai")},
         {QStringLiteral("Click your profile \u2192 API Keys"),
          QStringLiteral("Open your profile menu to find the API Keys section.")},
         {QStringLiteral("Create a new API key"),
          QStringLiteral("Generate a new key for Quobel Keld.")},
         {kComeBack, QStringLiteral("Copy the key and paste it on the next screen.")}},
        kPasteKey,
        QStringLiteral("Paste the API key you generated in your Bolna dashboard."),
        kApiKey,
        QStringLiteral("your bolna api key"),
        QStringLiteral("Your key is stored encrypted in your account."),
        QStringLiteral("Bolna connected"),
        QStringLiteral("I can now run AI voice agents on your behalf."),
    };
}

ApiKeyConnectorSpec alohaa()
{
    return {
        QStringLiteral("Connect Alohaa"),
        QStringLiteral("alohaa"),
        QStringLiteral("VOICE"),
        QStringLiteral("Get your Alohaa API key"),
        QStringLiteral("Walk through these in your Alohaa dashboard. Keep this screen open \u2014 "
                       "you'll come back to paste the key."),
        {{QStringLiteral("Sign in to your Alohaa dashboard"), kAlohaaDashboard},
         {QStringLiteral("Open Settings \u2192 Integrations \u2192 API Keys"),
          QStringLiteral("Find the API Keys section under Integrations.")},
         {QStringLiteral("Click Generate API Key"),
          QStringLiteral("A new key will be created for you.")},
         {kComeBack, QStringLiteral("Copy the key and paste it on the next screen.")}},
        kPasteKey,
        QStringLiteral("Paste the API key you generated in your Alohaa dashboard."),
        kApiKey,
        QStringLiteral("your alohaa api key"),
        QStringLiteral("Your key is stored encrypted in your account. Revoke it anytime from the "
                       "Alohaa dashboard."),
        QStringLiteral("Alohaa connected"),
        QStringLiteral("I can now make and receive voice calls on your behalf."),
    };
}

ApiKeyConnectorSpec azureOpenAi()
{
    return {
        QStringLiteral("Connect Azure OpenAI"),
        QStringLiteral("azure_openai"),
        QStringLiteral("IMAGE_GEN"),
        QStringLiteral("Get your Azure OpenAI credentials"),
        QStringLiteral("Walk through these in the Azure portal. Keep this screen open \u2014 "
                       "you'll come back to paste both values."),
        {{QStringLiteral("Sign in to the Azure portal"), QStringLiteral("portal.azure.com")},
         {QStringLiteral("Open your Azure OpenAI resource \u2192 Keys and Endpoint"),
          QStringLiteral("Navigate to your Azure OpenAI resource and find the Keys and Endpoint "
                         "section.")},
         {QStringLiteral("Copy KEY 1 (or KEY 2) and the Endpoint URL"),
          QStringLiteral("The endpoint looks like ") + kAzureEndpointExample},
         {QStringLiteral("Come back here and paste both"),
          QStringLiteral("Paste your API key and endpoint URL on the next screen.")}},
        QStringLiteral("Paste your credentials"),
        QStringLiteral("Paste the API key and endpoint URL from your Azure OpenAI resource."),
        kApiKey,
        QStringLiteral("your azure openai api key"),
        QStringLiteral("Your key is stored encrypted. The endpoint URL is stored in plaintext as "
                       "it is not a secret."),
        QStringLiteral("Azure OpenAI connected"),
        QStringLiteral("I can now use your Azure OpenAI key for image generation."),
    };
}

} // namespace KeyPasteSetupPagesDetail

OpenAiSetupPage::OpenAiSetupPage(QWidget* parent)
    : ApiKeyConnectorSetupPage(KeyPasteSetupPagesDetail::openAi(), Options{}, parent)
{
    setObjectName(QStringLiteral("OpenAiSetupPage"));
}

HeygenSetupPage::HeygenSetupPage(QWidget* parent)
    : ApiKeyConnectorSetupPage(KeyPasteSetupPagesDetail::heygen(), Options{}, parent)
{
    setObjectName(QStringLiteral("HeygenSetupPage"));
}

BolnaSetupPage::BolnaSetupPage(QWidget* parent)
    : ApiKeyConnectorSetupPage(KeyPasteSetupPagesDetail::bolna(), Options{}, parent)
{
    setObjectName(QStringLiteral("BolnaSetupPage"));
}

AlohaaSetupPage::AlohaaSetupPage(QWidget* parent)
    : ApiKeyConnectorSetupPage(KeyPasteSetupPagesDetail::alohaa(), Options{}, parent)
{
    setObjectName(QStringLiteral("AlohaaSetupPage"));
}

AzureOpenAiSetupPage::AzureOpenAiSetupPage(QWidget* parent)
    : ApiKeyConnectorSetupPage(
          KeyPasteSetupPagesDetail::azureOpenAi(),
          Options{QStringLiteral("Save credentials"),
                  EndpointField{QStringLiteral("Resource Endpoint"),
                                KeyPasteSetupPagesDetail::kAzureEndpointExample}},
          parent)
{
    setObjectName(QStringLiteral("AzureOpenAiSetupPage"));
}

const ApiKeyConnectorSpec& AlohaaStreamingSetupPage::connectorSpec()
{
    static const ApiKeyConnectorSpec spec{
        QStringLiteral("Connect Alohaa Live Calling"),
        QStringLiteral("alohaa_stream"),
        QStringLiteral("VOICE"),
        QStringLiteral("Get your Alohaa live calling key"),
        QStringLiteral("This is a different key from the regular Alohaa one \u2014 ask your Alohaa "
                       "contact for live calling access if you don't see it. Keep this screen "
                       "open; you'll come back to paste the key."),
        {{QStringLiteral("Sign in to your Alohaa dashboard"),
          KeyPasteSetupPagesDetail::kAlohaaDashboard},
         {QStringLiteral("Check that live calling is switched on"),
          QStringLiteral("It's a separate add-on. If you can't find it, ask your Alohaa contact "
                         "to enable it for your account.")},
         {QStringLiteral("Open Settings \u2192 Integrations \u2192 API Keys"),
          QStringLiteral("Generate a key for live calling.")},
         {KeyPasteSetupPagesDetail::kComeBack,
          QStringLiteral("Copy the key and paste it on the next screen.")}},
        QStringLiteral("Paste your live calling key"),
        QStringLiteral("Make sure this is the live calling key, not your regular Alohaa key. They "
                       "look similar but only one will work here."),
        QStringLiteral("Live calling key"),
        QStringLiteral("your alohaa live calling key"),
        QStringLiteral("Your key is stored encrypted in your account. Revoke it anytime from the "
                       "Alohaa dashboard."),
        QStringLiteral("Alohaa live calling connected"),
        QStringLiteral("I can now call your customers and handle the conversation myself."),
    };
    return spec;
}

AlohaaStreamingSetupPage::AlohaaStreamingSetupPage(QWidget* parent)
    : ApiKeyConnectorSetupPage(connectorSpec(), parent)
{
    setObjectName(QStringLiteral("AlohaaStreamingSetupPage"));
}

const ApiKeyConnectorSpec& GnaniSetupPage::connectorSpec()
{
    static const ApiKeyConnectorSpec spec{
        QStringLiteral("Connect Gnani"),
        QStringLiteral("gnani"),
        QStringLiteral("SPEECH"),
        QStringLiteral("Get your Gnani key"),
        QStringLiteral("Gnani lets me understand and speak Indian languages on a call. Keep this "
                       "screen open \u2014 you'll come back to paste the key."),
        {{QStringLiteral("Sign in to your Gnani account"), QStringLiteral("www.gnani.ai")},
         {QStringLiteral("Open the API keys section"),
          QStringLiteral("You need one key \u2014 it covers both listening and speaking.")},
         {QStringLiteral("Generate a key"),
          QStringLiteral("Copy it as soon as it appears; it may not be shown again.")},
         {KeyPasteSetupPagesDetail::kComeBack,
          QStringLiteral("Paste the key on the next screen.")}},
        QStringLiteral("Paste your Gnani key"),
        QStringLiteral("One key covers both understanding what your customer says and speaking "
                       "back to them."),
        QStringLiteral("Gnani key"),
        QStringLiteral("your gnani api key"),
        QStringLiteral("Your key is stored encrypted in your account. Revoke it anytime from your "
                       "Gnani account."),
        QStringLiteral("Gnani connected"),
        QStringLiteral("I can now understand and speak your customers' language on a call. Pair "
                       "this with a calling connector so I have someone to talk to."),
    };
    return spec;
}

GnaniSetupPage::GnaniSetupPage(QWidget* parent)
    : ApiKeyConnectorSetupPage(connectorSpec(), parent)
{
    setObjectName(QStringLiteral("GnaniSetupPage"));
}
